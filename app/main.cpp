// durlo: the game in a window, or headless with a key script.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "assets/font.h"
#include "machine/headless/picture_file.h"
#include "machine/headless/sound_log.h"
#include "machine/headless/stop_signals.h"
#include "machine/headless/virtual_clock.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "machine/wall_clock.h"

#ifdef DURLO_HAVE_SDL
#include <sys/resource.h>

#include "app/icon.h"
#include "machine/sdl/sdl_audio.h"
#include "machine/sdl/sdl_clock.h"
#include "machine/sdl/sdl_keys.h"
#include "machine/sdl/sdl_timeline.h"
#include "machine/sdl/sdl_window.h"
#endif

namespace {

// Something the command line asks for cannot be done; nothing has run yet.
struct CannotStart {
  std::string reason;
};

// What a run writes beside the game: the sound log, the recording of its keys and the shots.
// It stands between the back end and the machine's keyboard, so that the recording sees
// every key in the order it reaches the buffer.
class Outputs : public machine::InputSink {
 public:
  // Made before the machine, so that its sinks outlive it.
  Outputs(const app::Options& options, const machine::LocalTime& start) {
    if (options.soundLog) {
      soundFile_.open(*options.soundLog, std::ios::binary | std::ios::trunc);
      if (!soundFile_)
        throw CannotStart{"cannot write the sound log " + options.soundLog->string()};
      soundLog_.emplace(soundFile_);
    }
    if (options.record) {
      try {
        recorder_.emplace(*options.record, start);
      } catch (const std::exception& e) {
        throw CannotStart{e.what()};
      }
    }
  }

  void attach(machine::Machine& m) {
    m_ = &m;
    if (soundLog_) m.tones.addSink(&*soundLog_);
  }

  void keyPressed(machine::Key key) override {
    if (recorder_) recorder_->key(m_->now(), key);
    m_->keyPressed(key);
  }

  // A shot of the screen as it stands; a failure is told and the run goes on.
  void shoot(const std::filesystem::path& path) const {
    try {
      machine::headless::writePng(path, m_->screen);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "durlo: %s\n", e.what());
    }
  }

  // The end of the run: the last sounds go to the log and the recording gets its close.
  void finish() {
    if (soundLog_) {
      soundLog_->finish(m_->now());
      soundFile_.flush();
      if (!soundFile_) std::fprintf(stderr, "durlo: the sound log could not be written whole\n");
    }
    if (recorder_) {
      recorder_->close(m_->now());
      if (recorder_->failed())
        std::fprintf(stderr, "durlo: the recording could not be written whole\n");
    }
  }

 private:
  machine::Machine* m_ = nullptr;
  std::ofstream soundFile_;
  std::optional<machine::headless::SoundLog> soundLog_;
  std::optional<machine::KeyRecorder> recorder_;
};

// Where the virtual clock starts: the real local time, unless the recording's first line or
// the command line says otherwise.
machine::LocalTime virtualStart(const app::Options& options, const machine::KeyScript& script,
                                const machine::LocalTime& now) {
  machine::LocalTime start = script.recordedStart.value_or(now);
  if (options.clock) {
    start.hour = options.clock->hour;
    start.minute = options.clock->minute;
    start.second = options.clock->second;
    start.nanosecond = 0;
  }
  if (options.date) {
    start.year = options.date->year;
    start.month = options.date->month;
    start.day = options.date->day;
  }
  return start;
}

int runHeadless(const app::Options& options, const machine::KeyScript& script,
                const machine::LocalTime& now) {
  machine::headless::VirtualClock clock(virtualStart(options, script, now));
  Outputs outputs(options, clock.localTime());
  machine::Machine m(clock, assets::cp437Font());
  outputs.attach(m);
  machine::scheduleScript(
      script,
      [&](machine::Time at, std::function<void()> action) {
        clock.schedule(at, std::move(action));
      },
      outputs, [&](const std::string& file) { outputs.shoot(file); }, true);
  // A stop signal ends the run at its next wait, the way a closed window does.
  machine::headless::catchStopSignals();
  clock.onWait([](machine::Time) {
    if (machine::headless::stopRequested()) throw machine::CloseRequest();
  });
  const int status = app::runProgram(m);
  outputs.finish();
  return status;
}

#ifdef DURLO_HAVE_SDL
// Figures for whoever tunes the window (DURLO_TRACE=1): renderer, audio, start-up, memory.
bool tracing() {
  const char* v = std::getenv("DURLO_TRACE");
  return v && *v && *v != '0';
}

int runWindow(const app::Options& options, const machine::KeyScript& script,
              const machine::LocalTime& now, std::int64_t startedAt) {
  namespace sdl = machine::sdl;
  int status = 0;
  {
    sdl::SdlWindow window({options.scale, options.fullscreen});
    {
      const std::vector<std::uint8_t> rgb = app::iconRgb(2);
      const int size = app::iconPixels * 2;
      std::vector<std::uint32_t> argb(static_cast<std::size_t>(size * size));
      for (std::size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000u | std::uint32_t{rgb[3 * i]} << 16 |
                  std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
      }
      window.setIcon(argb, size, size);
    }
    sdl::SdlKeys keys;
    sdl::SdlTimeline timeline;
    std::optional<sdl::SdlAudio> audio;
    if (!options.mute) audio.emplace(timeline);
    sdl::SdlClock clock(window, keys, timeline, now);
    Outputs outputs(options, now);
    machine::Machine m(clock, assets::cp437Font());
    if (audio && audio->open()) m.tones.addSink(&*audio);
    outputs.attach(m);
    clock.attach(m.screen, outputs,
                 [&](const std::filesystem::path& file) { outputs.shoot(file); });
    machine::scheduleScript(
        script,
        [&](machine::Time at, std::function<void()> action) {
          clock.schedule(at, std::move(action));
        },
        outputs, [&](const std::string& file) { outputs.shoot(file); }, false);
    timeline.rebase(sdl::SdlTimeline::realNow() - timeline.deadline(0));  // program time starts now
    status = app::runProgram(m);
    outputs.finish();
    if (tracing()) {
      std::fprintf(stderr, "durlo: renderer %s, refresh %.1f Hz\n", window.rendererName().c_str(),
                   1e9 / static_cast<double>(window.refreshPeriod()));
      if (audio && audio->open()) {
        std::fprintf(
            stderr, "durlo: audio %s, latency %.1f ms by design, worst tone onset %.1f ms late\n",
            audio->description().c_str(), audio->latency() * 1e3, audio->worstOnsetDelay() * 1e3);
      } else {
        std::fprintf(stderr, "durlo: %s\n", audio ? audio->description().c_str() : "muted");
      }
      std::fprintf(stderr, "durlo: first picture %.1f ms after start\n",
                   static_cast<double>(clock.firstPresent() - startedAt) * 1e-6);
    }
  }
  SDL_Quit();
  if (tracing()) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "durlo: largest resident size %ld KiB\n", usage.ru_maxrss);
  }
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef DURLO_HAVE_SDL
  const std::int64_t startedAt = machine::sdl::SdlTimeline::realNow();
#endif
  app::Options options;
  try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    options = app::parseCommandLine(arguments);
  } catch (const app::CommandLineError& e) {
    std::fprintf(stderr, "durlo: %s\n%s", e.what(), app::usageText().c_str());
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
  const machine::LocalTime now = machine::readWallClock();
  machine::KeyScript script;
  if (options.keys) {
    try {
      script = machine::readKeyScript(*options.keys);
    } catch (const machine::KeyScriptError& e) {
      if (e.line() > 0) {
        std::fprintf(stderr, "durlo: %s:%d: %s\n", options.keys->c_str(), e.line(), e.what());
      } else {
        std::fprintf(stderr, "durlo: %s: %s\n", options.keys->c_str(), e.what());
      }
      return 2;
    }
  }

  try {
    if (options.headless) return runHeadless(options, script, now);
#ifdef DURLO_HAVE_SDL
    return runWindow(options, script, now, startedAt);
#else
    std::fprintf(stderr, "durlo: this build has no window; run it with --headless --keys FILE\n");
    return 1;
#endif
  } catch (const CannotStart& e) {
    std::fprintf(stderr, "durlo: %s\n", e.reason.c_str());
    return 2;
#ifdef DURLO_HAVE_SDL
  } catch (const machine::sdl::NoDisplay& e) {
    std::fprintf(stderr, "durlo: no display to open a window on (%s); use --headless --keys FILE\n",
                 e.what());
    return 1;
#endif
  }
}
