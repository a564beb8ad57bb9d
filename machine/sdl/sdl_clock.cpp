#include "machine/sdl/sdl_clock.h"

#include <algorithm>

#include "machine/failure.h"
#include "machine/script_time.h"
#include "machine/sdl/sdl_window.h"
#include "machine/wall_clock.h"

namespace machine::sdl {

// The clock of a window run; program time 0 is when its timeline starts.
SdlClock::SdlClock(Display& display, std::int64_t refreshPeriod, SdlKeys& keys,
                   RealTimeline& timeline, const LocalTime& startReading)
    : display_(display),
      presenter_(display, refreshPeriod),
      keys_(keys),
      timeline_(timeline),
      start_(startReading) {}

// The screen shown while waiting and the keyboard the keys go to.
void SdlClock::attach(const Screen& screen, InputSink& inputs, WindowEvents window) {
  presenter_.attach(screen);
  inputs_ = &inputs;
  window_ = std::move(window);
}

// The status row's clock: the start's reading until the first wait, then the wall clock.
LocalTime SdlClock::localTime() const {
  return waited_ ? readWallClock() : start_;
}

// One event of the window: the close, the window's own keys, or keys for the game.
void SdlClock::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (!closing_) {
      closing_ = true;
      schedule(nextScriptTime(now()), [] { throw CloseRequest(); });
    }
    return;
  }
  if (losesPicture(event)) presenter_.showAgain();
  if (closing_) return;
  const Translation t = keys_.translate(event);
  if (t.command == WindowCommand::toggleFullscreen) {
    display_.toggleFullscreen();
    presenter_.showAgain();
  }
  if (window_) window_(event, t.command);
  if (!inputs_) return;
  const Time stamp = nextScriptTime(now());
  followHeldKey(event, t, stamp);
  for (const Key& key : t.keys) {
    schedule(stamp, [this, key] { inputs_->keyPressed(key); });
  }
}

// Which key repeats: the one pressed last (not the break key), until it comes up. The old
// one's repeats up to the moment of the change are handed over first.
void SdlClock::followHeldKey(const SDL_Event& event, const Translation& t, Time stamp) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (event.key.repeat != 0) return;
      repeatUpTo(stamp);
      const bool breaks = std::ranges::find(t.keys, breakKey) != t.keys.end();
      repeat_.press(event.key.keysym.scancode, stamp, breaks ? std::span<const Key>{} : t.keys,
                    t.typesText);
      return;
    }
    case SDL_KEYUP: {
      const auto released = static_cast<Time>(timeline_.programTimeAt(monotonicNanoseconds()));
      repeatUpTo(std::clamp(released, now(), waitingUntil_));
      repeat_.release(event.key.keysym.scancode);
      return;
    }
    case SDL_TEXTINPUT:
      repeat_.typed(t.keys);
      return;
    default:
      return;
  }
}

// The held key's repeats up to `until`, each reaching the buffer at its time.
void SdlClock::repeatUpTo(Time until) {
  repeat_.repeatUpTo(
      until, [this](Time at, Key key) { schedule(at, [this, key] { inputs_->keyPressed(key); }); });
}

// Handles the events SDL holds already, without asking the window system again.
void SdlClock::drainQueue() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

// The one waiting point of a window run: sleep until the real deadline, handling events.
void SdlClock::waitUntil(Time until) {
  until = std::max(until, now());
  waitingUntil_ = until;
  waited_ = true;
  if (!closing_) {
    const std::int64_t deadline = timeline_.deadline(until);
    bool pumped = false;  // SDL reads the window system's events while it waits
    for (;;) {
      const std::int64_t real = monotonicNanoseconds();
      presenter_.presentIfDue(real);
      if (closing_) break;
      if (real >= deadline) {
        if (!pumped) SDL_PumpEvents();
        drainQueue();
        break;
      }
      const std::int64_t wake = presenter_.wakeBy(deadline);
      const std::int64_t ms =
          std::clamp<std::int64_t>((wake - real + 999'999) / 1'000'000, 1, 1'000);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) handle(event);
      pumped = true;
    }
    timeline_.keepUp(deadline, monotonicNanoseconds());
    if (!closing_ && inputs_) repeatUpTo(until);
  }
  events_.runDue(until);
}

}  // namespace machine::sdl
