#include "hosts/sdl/sdl_clock.h"

#include <algorithm>

#include "hosts/sdl/sdl_window.h"
#include "hosts/wall_clock.h"
#include "key_scripts/script_time.h"

namespace hosts::sdl {

// The clock of a window run; program time 0 is when its timeline starts.
SdlClock::SdlClock(machine::Display& display, std::int64_t refreshPeriod, SdlKeys& keys,
                   RealTimeline& timeline, const machine::LocalTime& startReading)
    : RealTimeClock(timeline),
      display_(display),
      presenter_(display, refreshPeriod),
      keys_(keys),
      start_(startReading) {}

// The screen shown while waiting and the keyboard the keys go to.
void SdlClock::attach(const machine::Screen& screen, machine::InputSink& inputs,
                      WindowEvents window) {
  presenter_.attach(screen);
  inputs_ = &inputs;
  window_ = std::move(window);
}

// The status row's clock: the start's reading until the first wait, then the wall clock.
machine::LocalTime SdlClock::localTime() const {
  return waited_ ? readWallClock() : start_;
}

// One event of the window: the close, the window's own keys, or keys for the game.
void SdlClock::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    requestClose();
    return;
  }
  if (losesPicture(event)) presenter_.showAgain();
  if (closing_) return;
  const Translation t = keys_.translate(event);
  if (t.command == machine::pc::HostCommand::toggleFullscreen) {
    display_.toggleFullscreen();
    presenter_.showAgain();
  }
  if (window_) window_(event, t.command);
  if (!inputs_) return;
  const machine::Time at = stamp();
  followHeldKey(event, t, at);
  pressKeys(at, t.keys);
}

// Which key repeats: the one pressed last (not the break key), until it comes up. The old
// one's repeats up to the moment of the change are handed over first.
void SdlClock::followHeldKey(const SDL_Event& event, const Translation& t, machine::Time stamp) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (event.key.repeat != 0) return;
      pressHeldKey(event.key.keysym.scancode, stamp, t.keys, t.typesText);
      return;
    }
    case SDL_KEYUP:
      releaseHeldKey(event.key.keysym.scancode);
      return;
    case SDL_TEXTINPUT:
      repeat_.typed(t.keys);
      return;
    default:
      return;
  }
}

// Handles the events SDL holds already, without asking the window system again.
void SdlClock::drainQueue() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

// The one sleep of a window run, on SDL's event queue.
void SdlClock::sleepThrough(std::int64_t deadline) {
  bool pumped = false;  // SDL reads the window system's events while it waits
  for (;;) {
    const std::int64_t real = monotonicNanoseconds();
    presenter_.presentIfDue(real);
    if (chore_) chore_(real);
    if (closing_) break;
    if (real >= deadline) {
      if (!pumped) SDL_PumpEvents();
      drainQueue();
      break;
    }
    const std::int64_t wake = presenter_.wakeBy(deadline);
    const std::int64_t ms = std::clamp<std::int64_t>((wake - real + 999'999) / 1'000'000, 1, 1'000);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) {
      const machine::Time next = events_.nextEventTime();
      handle(event);
      if (wokenSince(next)) {
        drainQueue();  // what came with it (a key's typed text) is taken with it
        break;
      }
    }
    pumped = true;
  }
}

}  // namespace hosts::sdl
