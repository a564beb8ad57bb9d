// durlo: the game in a window, or headless with a key script.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "hosts/headless/stop_signals.h"
#include "hosts/png/picture_file.h"
#include "hosts/user_folders.h"
#include "hosts/virtual_clock.h"
#include "hosts/wall_clock.h"
#include "key_scripts/key_script.h"

#ifdef DURLO_HAVE_SDL
#include "app/icon.h"
#include "assets/font.h"
#include "hosts/real_timeline.h"
#include "hosts/sdl/player_records.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/settings.h"
#endif

namespace {

#ifdef DURLO_HAVE_SDL
// The real moment the process's own code begins (static initialisation, before main: only
// the dynamic loader ran before it), from which the start-up figure counts.
const std::int64_t processStart = hosts::monotonicNanoseconds();
#endif

// The virtual machine: no window, no sound, program time as fast as the program goes.
int runHeadless(const app::Options& options, const key_scripts::KeyScript& script,
                const machine::LocalTime& now) {
  hosts::VirtualClock clock(app::virtualStart(options, script, now));
  const auto connect = [&clock](const machine::Screen&, machine::InputSink&) {
    // A stop signal ends the run at its next wait, the way a closed window does.
    hosts::headless::catchStopSignals();
    clock.onWait([](machine::Time) {
      if (hosts::headless::stopRequested()) throw machine::CloseRequest();
    });
  };
  return app::runSession({clock, nullptr, connect, true, hosts::png::writePng}, options, script);
}

#ifdef DURLO_HAVE_SDL
// The player's changes in the window go to the settings file, each as it is made; the size
// the player gave the window goes at the end of the run.
void keepSettings(hosts::sdl::SdlHost& window, hosts::sdl::SettingsFile& file) {
  window.controls().onChange([&window, &file](hosts::sdl::Setting which) {
    hosts::sdl::Settings stored = file.settings();
    const hosts::sdl::SoundSettings& sound = window.controls().sound();
    switch (which) {
      case hosts::sdl::Setting::fullscreen:
        stored.fullscreen = window.window().fullscreen();
        break;
      case hosts::sdl::Setting::volume:
        stored.volume = sound.volume;
        break;
      case hosts::sdl::Setting::mute:
        stored.mute = sound.mute;
        break;
    }
    file.change(stored);
  });
}

// The window, its keys and its speaker, on the real clock, as the settings and the command
// line ask.
int runWindow(const app::Options& options, const key_scripts::KeyScript& script,
              const machine::LocalTime& now, std::int64_t startedAt) {
  const hosts::Environment env = hosts::processEnvironment();
  hosts::sdl::SettingsFile file(hosts::sdl::settingsPath(env));
  const hosts::sdl::Settings run = hosts::sdl::withCommandLine(file.settings(), options);
  hosts::sdl::WindowSettings shape{options.scale.value_or(3), run.fullscreen};
  if (run.windowSize && !options.scale) {
    shape.width = run.windowSize->width;
    shape.height = run.windowSize->height;
  }
  hosts::sdl::SdlHost window(shape, {run.volume, run.mute}, hosts::screenshotFolder(env), now);
  const auto opened = window.window().windowedSize();
  window.afterFirstPicture([&window] {
    window.window().setIcon(app::iconRgb(2), 2 * app::iconPixels, 2 * app::iconPixels);
  });
  window.window().useFont(assets::cp437Font());
  if (file.settings().mute) {  // silent since an earlier run: said once the window shows
    window.afterFirstPicture([&window] { window.controls().tellSound(); });
  }
  keepSettings(window, file);
  const auto connect = [&window](const machine::Screen& screen, machine::InputSink& inputs) {
    window.connect(screen, inputs);
  };
  const int status = app::runSession(
      {window.clock(), window.speaker(), connect, false, hosts::png::writePng}, options, script);
  if (const auto left = window.window().windowedSize(); left != opened) {
    hosts::sdl::Settings stored = file.settings();
    stored.windowSize = hosts::sdl::WindowSize{left.first, left.second};
    file.change(stored);
  }
  window.report(startedAt);
  return status;
}

// A window run without --records-dir where the current folder has no durlo.rec plays in the
// player's data folder, as durlo-play does.
std::optional<std::filesystem::path> windowRecordsFolder() {
  const auto program = hosts::sdl::runningProgram();
  return hosts::sdl::playersRecordsFolder(
      hosts::processEnvironment(), ".",
      program ? hosts::sdl::shippedRecords(*program) : std::nullopt);
}
#endif

// Moves the run into `folder`, where its records file is, keeping every file the player
// named (and the script's shots) where it was named; false, told, when the folder is unusable.
bool playIn(const std::filesystem::path& folder, app::Options& options,
            key_scripts::KeyScript& script) {
  std::error_code error;
  const std::filesystem::path startedIn = std::filesystem::current_path(error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "durlo: cannot play in the records folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
  }
  app::nameFilesFrom(options, startedIn);
  for (key_scripts::ScriptEvent& event : script.events) {
    if (event.action == key_scripts::ScriptEvent::Action::shot)
      event.file = (startedIn / event.file).string();
  }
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
#ifdef DURLO_HAVE_SDL
  if (!options.headless && !options.recordsDir) options.recordsDir = windowRecordsFolder();
#endif
  if (options.recordsDir && !playIn(*options.recordsDir, options, script)) return 2;

  try {
    if (options.headless) return runHeadless(options, script, now);
#ifdef DURLO_HAVE_SDL
    return runWindow(options, script, now, processStart);
#else
    std::fprintf(stderr, "durlo: this build has no window; run it with --headless --keys FILE\n");
    return 1;
#endif
  } catch (const app::CannotStart& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
    return 2;
#ifdef DURLO_HAVE_SDL
  } catch (const hosts::sdl::NoDisplay& e) {
    std::fprintf(stderr, "durlo: no display to open a window on (%s); use --headless --keys FILE\n",
                 e.what());
    return 1;
#endif
  }
}
