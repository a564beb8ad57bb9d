#include "hosts/sdl/sdl_main.h"

#include <cstdio>
#include <type_traits>

#include "app/icon.h"
#include "app/session.h"
#include "assets/font.h"
#include "hosts/png/picture_file.h"
#include "hosts/real_timeline.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/settings.h"
#include "hosts/user_folders.h"
#include "hosts/window_module.h"

namespace hosts::sdl {
namespace {

// The player's changes in the window go to the settings file, each as it is made; the size
// the player gave the window goes at the end of the run.
void keepSettings(SdlHost& window, SettingsFile& file) {
  window.controls().onChange([&window, &file](Setting which) {
    Settings stored = file.settings();
    const SoundSettings& sound = window.controls().sound();
    switch (which) {
      case Setting::fullscreen:
        stored.fullscreen = window.window().fullscreen();
        break;
      case Setting::volume:
        stored.volume = sound.volume;
        break;
      case Setting::mute:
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
  SettingsFile file(settingsPath(env));
  const Settings settings = withCommandLine(file.settings(), options);
  WindowSettings shape{options.scale.value_or(3), settings.fullscreen};
  if (settings.windowSize && !options.scale) {
    shape.width = settings.windowSize->width;
    shape.height = settings.windowSize->height;
  }
  SdlHost window(shape, {settings.volume, settings.mute}, hosts::screenshotFolder(env), now);
  const auto opened = window.window().windowedSize();
  window.afterFirstPicture([&window] {
    window.window().setIcon(app::iconRgb(2), 2 * app::iconPixels, 2 * app::iconPixels);
  });
  window.window().useFont(assets::cp437Font());
  if (file.settings().mute) {  // silent since an earlier run: said once the window shows
    window.afterFirstPicture([&window] { window.controls().tellSound(); });
  }
  keepSettings(window, file);
  window.window().endRunOnLoss(app::endSessionNow);
  const auto connect = [&window](const machine::Screen& screen, machine::InputSink& inputs) {
    window.connect(screen, inputs);
  };
  const int status = app::runSession(
      {window.clock(), window.speaker(), connect, false, hosts::png::writePng}, options, script);
  if (const auto left = window.window().windowedSize(); left != opened) {
    Settings stored = file.settings();
    stored.windowSize = WindowSize{left.first, left.second};
    file.change(stored);
  }
  window.report(startedAt);
  return status;
}

}  // namespace

static_assert(std::is_same_v<decltype(&durlo_window_run), WindowRun>,
              "the program calls the window host through hosts::WindowRun");

extern "C" int durlo_window_run(const app::Options& options, const key_scripts::KeyScript& script,
                                const machine::LocalTime& now, std::int64_t startedAt) {
  try {
    return runWindow(options, script, now, startedAt);
  } catch (const NoDisplay& e) {
    std::fprintf(stderr, "durlo: no display to open a window on (%s); use --headless --keys FILE\n",
                 e.what());
    return 1;
  }
}

}  // namespace hosts::sdl
