// durlo: the game in a window, or headless with a key script. The command line chooses the
// host; each host's entry is in its own folder (hosts/headless/headless_main, and the window
// host's hosts/sdl/sdl_main, a module loaded only for a window run).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "hosts/headless/headless_main.h"
#include "hosts/player_records.h"
#include "hosts/real_timeline.h"
#include "hosts/wall_clock.h"
#include "hosts/window_module.h"
#include "key_scripts/key_script.h"

namespace {

// The real moment the process's own code begins (static initialisation, before main: only
// the dynamic loader ran before it), from which the window's start-up figure counts.
const std::int64_t processStart = hosts::monotonicNanoseconds();

// A window run without --records-dir where the current folder has no durlo.rec plays in the
// player's data folder, as durlo-play does.
std::optional<std::filesystem::path> windowRecordsFolder() {
  const auto program = hosts::runningProgram();
  return hosts::playersRecordsFolder(hosts::processEnvironment(), ".",
                                     program ? hosts::shippedRecords(*program) : std::nullopt);
}

// Moves the run into `folder`, where its records file is, keeping every file the player
// named (and the script's shots) where it was named; false, told, when the folder is unusable.
bool playIn(const std::filesystem::path& folder, app::Options& options) {
  std::error_code error;
  const std::filesystem::path startedIn = std::filesystem::current_path(error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "durlo: cannot play in the records folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
  }
  app::nameFilesFrom(options, startedIn);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    options = app::parseCommandLine(arguments);
  } catch (const app::CommandLineError& e) {
    std::fprintf(stderr, "durlo: %s\nTry 'durlo --help' for more information.\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("durlo %s\n", DURLO_VERSION);
    return 0;
  }

  // The one reading of the wall clock at the start: the random seed comes from it, and a
  // recording's first line gives it.
  const machine::LocalTime now = hosts::readWallClock();
  key_scripts::KeyScript script;
  if (options.keys) {
    try {
      script = key_scripts::readKeyScript(*options.keys);
    } catch (const key_scripts::KeyScriptError& e) {
      if (e.line() > 0) {
        std::fprintf(stderr, "durlo: %s:%d: %s\n", options.keys->c_str(), e.line(), e.what());
      } else {
        std::fprintf(stderr, "durlo: %s: %s\n", options.keys->c_str(), e.what());
      }
      return 2;
    }
  }
  if (!options.headless && !options.recordsDir) options.recordsDir = windowRecordsFolder();
  if (options.recordsDir && !playIn(*options.recordsDir, options)) return 2;

  try {
    if (options.headless) return hosts::headless::run(options, script, now);
    std::string problem;
    const hosts::WindowRun runWindow = hosts::loadWindowHost(DURLO_WINDOW_FROM_BIN, problem);
    if (!runWindow) {
      std::fprintf(stderr, "durlo: no window host (%s); run it with --headless --keys FILE\n",
                   problem.c_str());
      return 1;
    }
    return runWindow(options, script, now, processStart);
  } catch (const app::CannotStart& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
    return 2;
  }
}
