// What SDL's video start is spared: the look for a session bus that cannot be found, and the
// input method where it may wait for the first picture; the environment put back after it.
#include "hosts/sdl/video_start.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::environment;
using testing_support::TempDir;
using testing_support::writeFile;

// A listening socket at `file`, as a session's bus has in its runtime folder.
int socketAt(const fs::path& file) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The count stops one byte short of sun_path, so the last byte keeps the zero that address{} put
  // there; a longer path would be cut.
  std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
  // bind is the step that makes the socket's file appear; on success the descriptor goes to the
  // caller, who closes it.
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return s;
}

TEST(VideoStart, ASessionBusIsLookedForOnlyWhereOneCanBeFoundOrStarted) {
  TempDir dir;
  const fs::path runtime = dir.path() / "run", plainRuntime = dir.path() / "plain";
  const fs::path tools = dir.path() / "bin", library = dir.path() / "usr-bin";
  const fs::path notRunnable = dir.path() / "text";
  for (const fs::path& folder : {runtime, plainRuntime, tools, library, notRunnable}) {
    fs::create_directories(folder);
  }
  const int bus = socketAt(runtime / "bus");
  ASSERT_GE(bus, 0);
  // Same name, wrong kind: a check that asked just whether the file exists would take this for a
  // bus.
  writeFile(plainRuntime / "bus", "not a socket");
  for (const fs::path& folder : {tools, notRunnable})
    writeFile(folder / "dbus-launch", "#!/bin/sh\n");
  // Both folders hold a dbus-launch, and this one gets the execute bit. The case named "nothing"
  // has the other on its PATH and expects false, so finding the name is not enough.
  ASSERT_EQ(chmod((tools / "dbus-launch").c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    fs::path binaries;
    bool possible;
  };
  // Each true case opens one route to a bus and leaves the others shut. The search path
  // "/nowhere::" plus tools puts a missing folder and an empty entry ahead of the right one, so
  // the search has to go on past both.
  const Case cases[] = {
      {"nothing", {{"PATH", notRunnable.string()}}, library, false},
      {"an address", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere"}}, library, true},
      {"the runtime folder's bus", {{"XDG_RUNTIME_DIR", runtime.string()}}, library, true},
      {"a runtime folder without a bus socket",
       {{"XDG_RUNTIME_DIR", plainRuntime.string()}},
       library,
       false},
      {"dbus-launch on the search path", {{"PATH", "/nowhere::" + tools.string()}}, library, true},
      {"dbus-launch in the library's folder", {}, tools, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hosts::sdl::sessionBusPossible(environment(c.variables), c.binaries), c.possible)
        << c.what;
  }
  close(bus);
}

TEST(VideoStart, TheInputMethodWaitsUnlessSdlReachesItOverDbus) {
  struct Case {
    std::map<std::string, std::string> variables;
    bool waits;
  };
  const Case cases[] = {
      {{}, true},
      {{{"XMODIFIERS", "@im=none"}}, true},
      {{{"XMODIFIERS", "@im=uim"}}, true},
      {{{"XMODIFIERS", "@im=ibus"}}, false},
      {{{"XMODIFIERS", "@im=fcitx"}}, false},
      {{{"SDL_IM_MODULE", "fcitx"}}, false},
  };
  for (const Case& c : cases) {
    // XMODIFIERS labels a failure; the cases without it share one fixed text.
    const auto m = c.variables.find("XMODIFIERS");
    EXPECT_EQ(hosts::sdl::inputMethodMayWait(environment(c.variables)), c.waits)
        << (m == c.variables.end() ? "SDL_IM_MODULE or nothing" : m->second);
  }
}

TEST(VideoStart, AVariableIsPutBackAsItWasSetOrUnset) {
  constexpr const char* name = "DURLO_TEST_SCOPED_VARIABLE";
  // Cleared first, so that the block below starts from an unset variable whatever the shell passed
  // in.
  unsetenv(name);
  {
    const hosts::sdl::ScopedVariable v(name, "during");
    EXPECT_STREQ(std::getenv(name), "during");
  }
  // A null pointer, not an empty string: a variable that was unset must not come back as set to
  // nothing.
  EXPECT_EQ(std::getenv(name), nullptr);
  setenv(name, "before", 1);
  {
    const hosts::sdl::ScopedVariable v(name, "during");
    EXPECT_STREQ(std::getenv(name), "during");
  }
  EXPECT_STREQ(std::getenv(name), "before");
  unsetenv(name);
}

}  // namespace
