// The window host: everything a run in a window needs, made in order and taken down in
// reverse, and the figures DURLO_TRACE=1 asks for.
//
// Checklist of what it holds:
// - the window (the display), its key translator, the real timeline, the speaker (muted, it
//   plays at level 0, so that the sound can be switched on again), the window's own keys
//   (SdlControls) and the clock that waits on all of them;
// - the first picture first: the window's smallest size and its input method, what was asked
//   to wait for it (the icon), game controllers and SDL's audio come in the wait that shows
//   it, right after it;
//   the speaker sleeps while nothing sounds (and while it is muted);
// - connect() hands the clock the screen and the keys' destination, and starts program time:
//   call it last before the program's first step;
// - SIGHUP and SIGQUIT close the window as SIGINT and SIGTERM do (SDL's own handling of those);
// - with DURLO_TRACE=1, report() tells the renderer, the audio device, the time to the first
//   picture; the largest resident size follows once SDL is shut down.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "hosts/real_timeline.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_clock.h"
#include "hosts/sdl/sdl_controls.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_window.h"
#include "machine/host.h"

namespace hosts::sdl {

// Whether DURLO_TRACE asks for the window's figures.
bool tracing();

class SdlHost {
 public:
  // Opens the window (throws NoDisplay without one) and the audio device; screenshots go
  // into `shotFolder`. `startReading` is the wall clock as read at the start, which the clock
  // gives until its first wait.
  SdlHost(const WindowSettings& settings, const SoundSettings& sound,
          const std::filesystem::path& shotFolder, const machine::LocalTime& startReading);

  SdlWindow& window() { return window_; }
  SdlClock& clock() { return clock_; }
  SdlControls& controls() { return controls_; }
  const RealTimeline& timeline() const { return timeline_; }
  // The speaker (silent when there is no device to play on).
  machine::AudioSink* speaker() { return &audio_; }

  // Does `step` in the wait that shows the first picture, right after it is shown: window
  // work the first picture need not wait for.
  void afterFirstPicture(std::function<void()> step);
  // The screen to show and where keys go; program time 0 is now.
  void connect(const machine::Screen& screen, machine::InputSink& inputs);
  // With DURLO_TRACE=1, the window's figures on the standard error; `startedAt` is the real
  // moment the process started (monotonicNanoseconds() as its own code begins).
  void report(std::int64_t startedAt) const;

 private:
  // Shuts SDL down once everything else is gone, then tells the memory used.
  struct Library {
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
  };
  Library library_;
  SdlWindow window_;
  SdlKeys keys_;
  RealTimeline timeline_;
  SdlAudio audio_;
  SdlControls controls_;
  SdlClock clock_;
  // When the first picture had been handed to the window system; the game controllers and
  // the audio service start then.
  std::int64_t firstPicture_ = 0;
  std::vector<std::function<void()>> afterFirstPicture_;
};

}  // namespace hosts::sdl
