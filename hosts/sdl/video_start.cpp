/*
 * Answers two questions by only reading variables and files, and changes the process's real
 * environment, shared by all its threads, through a scoped object. Scopes on one variable must end
 * in reverse order, or the wrong value is left behind.
 */
#include "hosts/sdl/video_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace hosts::sdl {

// Only the pointer `name` is kept, so the string must outlive the object.
ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  // Copied, as setenv may invalidate what getenv returned.
  if (const char* old = std::getenv(name)) saved_ = old;
  setenv(name, value, 1);
}

ScopedVariable::~ScopedVariable() {
  if (saved_) {
    setenv(name_, saved_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

namespace {

bool isExecutable(const std::filesystem::path& file) {
  struct stat s {};
  return stat(file.c_str(), &s) == 0 && S_ISREG(s.st_mode) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

bool sessionBusPossible(const Environment& env, const std::filesystem::path& binaries) {
  if (env("DBUS_SESSION_BUS_ADDRESS")) return true;
  if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    struct stat s {};
    const std::filesystem::path bus = std::filesystem::path(*runtime) / "bus";
    if (stat(bus.c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) return true;
  }
  if (isExecutable(binaries / "dbus-launch")) return true;
  const std::string path = env("PATH").value_or("");
  // Each round takes one folder up to the next colon or the end: "/bin:/usr" gives 0 to 4, then 5
  // to 9, and start 10 ends the loop.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view folder = std::string_view(path).substr(start, end - start);
    if (!folder.empty() && isExecutable(std::filesystem::path(folder) / "dbus-launch")) return true;
    start = end + 1;
  }
  return false;
}

bool inputMethodMayWait(const Environment& env) {
  if (env("SDL_IM_MODULE")) return false;
  const std::string modifiers = env("XMODIFIERS").value_or("");
  return modifiers.find("@im=ibus") == std::string::npos &&
         modifiers.find("@im=fcitx") == std::string::npos;
}

}  // namespace hosts::sdl
