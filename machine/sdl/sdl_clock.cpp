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
      schedule(stamp(), [] { throw CloseRequest(); });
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
  const Time at = stamp();
  followHeldKey(event, t, at);
  for (const Key& key : t.keys) {
    schedule(at, [this, key] { inputs_->keyPressed(key); });
  }
}

// After the start of the wait running when it arrives: in a key wait's sleep, the poll a
// polling loop would be waiting after.
Time SdlClock::stamp() const {
  if (!polls_) return nextScriptTime(now());
  return nextScriptTime(
      polls_->runningAt(timeline_.programTimeAt(monotonicNanoseconds()), waitingUntil_));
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

// A wait of the program: sleep until the real deadline, handling events.
void SdlClock::waitUntil(Time until) {
  until = std::max(until, now());
  waited_ = true;
  if (!closing_) {
    sleepUntil(until);
    if (!closing_ && inputs_) repeatUpTo(until);
  }
  events_.runDue(until);
}

// A key wait's sleep: until the poll of the next event, of the held key's next repeat, of
// the clock's next text while the clock is shown, or of the wait's end; a key or a close
// that arrives meanwhile ends it at once.
void SdlClock::waitForPoll(Time quantum, Time limit, const LocalTime* shown) {
  waited_ = true;
  const PollTimes polls{now(), quantum, limit};
  Time wake = std::min(events_.nextEventTime(), now() + longestSleep(quantum));
  if (const std::optional<Time> repeat = repeat_.nextRepeat()) wake = std::min(wake, *repeat);
  wake = polls.firstAtOrAfter(wake);
  if (!closing_) {
    if (shown) {
      wake = std::min(wake, firstPollShowingAnother(polls, timeline_, monotonicNanoseconds(),
                                                    readWallClock(), *shown));
    }
    polls_ = &polls;
    wake = sleepUntil(wake);
    polls_ = nullptr;
    if (!closing_ && inputs_) repeatUpTo(wake);
  }
  events_.runDue(wake);
}

// The one sleep of a window run, on SDL's event queue.
Time SdlClock::sleepUntil(Time until) {
  waitingUntil_ = until;
  const std::int64_t deadline = timeline_.deadline(until);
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
      const Time next = events_.nextEventTime();
      handle(event);
      if (polls_ && events_.nextEventTime() < next) {
        drainQueue();  // what came with it (a key's typed text) is taken with it
        break;
      }
    }
    pumped = true;
  }
  timeline_.keepUp(deadline, monotonicNanoseconds());
  return polls_ ? std::min(until, polls_->firstAtOrAfter(events_.nextEventTime())) : until;
}

}  // namespace machine::sdl
