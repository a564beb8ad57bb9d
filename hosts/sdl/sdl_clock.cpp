#include "hosts/sdl/sdl_clock.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

#include "hosts/sdl/sdl_window.h"

namespace hosts::sdl {

// The clock of a window run; program time 0 is when its timeline starts.
SdlClock::SdlClock(SdlWindow& display, std::int64_t refreshPeriod, SdlKeys& keys,
                   RealTimeline& timeline, const machine::LocalTime& startReading)
    : RealTimeClock(timeline, display, refreshPeriod, startReading),
      display_(display),
      keys_(keys) {}

// The screen shown while waiting, the keyboard the keys go to, the window's own events.
void SdlClock::attach(const machine::Screen& screen, machine::InputSink& inputs,
                      WindowEvents window) {
  RealTimeClock::attach(screen, inputs);
  window_ = std::move(window);
}

// One event of the window: the close, the window's own keys, or keys for the game.
void SdlClock::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    requestClose();
    return;
  }
  if (losesPicture(event)) showAgain();
  if (closing()) return;
  const Translation t = keys_.translate(event);
  if (t.command == machine::pc::HostCommand::toggleFullscreen) {
    display_.toggleFullscreen();
    showAgain();
  }
  if (window_) window_(event, t.command);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) keyDown(event.key.keysym.scancode, t.keys, t.typesText);
      return;
    case SDL_KEYUP:
      keyUp(event.key.keysym.scancode);
      return;
    case SDL_TEXTINPUT:
      textTyped(t.keys);
      return;
    default:
      keysPressed(t.keys);
      return;
  }
}

// Handles the events SDL holds already, without asking the window system again.
void SdlClock::drainQueue() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

// The next event of the window, waited for until the real moment `wake` at the latest; false
// when none came by then.
bool SdlClock::nextEvent(SDL_Event& event, std::int64_t wake) {
  if (!connection_) connection_ = display_.connection();
  if (connection_->fd < 0 || SDL_NumJoysticks() > 0) {
    const std::int64_t ms =
        std::clamp<std::int64_t>((wake - monotonicNanoseconds() + 999'999) / 1'000'000, 1, 1'000);
    return SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0;
  }
  // SDL takes in what the X library read already; then the sleep, until the X server sends
  // something (or a signal comes) or the moment is reached.
  SDL_PumpEvents();
  if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  connection_->flush();
  const std::int64_t left =
      std::clamp<std::int64_t>(wake - monotonicNanoseconds(), 0, 1'000'000'000);
  const timespec timeout{static_cast<time_t>(left / 1'000'000'000),
                         static_cast<long>(left % 1'000'000'000)};
  pollfd connection{connection_->fd, POLLIN, 0};
  if (ppoll(&connection, 1, &timeout, nullptr) <= 0) return false;
  SDL_PumpEvents();
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// The one sleep of a window run, on the window's events.
void SdlClock::sleepThrough(std::int64_t deadline) {
  bool pumped = false;  // SDL reads the window system's events while it waits
  for (;;) {
    const std::int64_t real = monotonicNanoseconds();
    presentIfDue(real);
    if (chore_) chore_(real);
    if (closing()) break;
    if (real >= deadline) {
      if (!pumped) SDL_PumpEvents();
      drainQueue();
      break;
    }
    SDL_Event event;
    if (nextEvent(event, wakeBy(deadline))) {
      const machine::Time next = nextEventTime();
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
