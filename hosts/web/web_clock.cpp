#include "hosts/web/web_clock.h"

#include <functional>
#include <string>
#include <vector>

#include "hosts/virtual_clock.h"
#include "hosts/wall_clock.h"
#include "hosts/web/page.h"
#include "hosts/web/web_keys.h"
#include "key_scripts/script_time.h"

namespace hosts::web {

// The browser draws at the display's rate; one picture a refresh is all it can show.
constexpr std::int64_t refreshPeriod = 1'000'000'000 / 60;

WebClock::WebClock(machine::Display& display, RealTimeline& timeline,
                   const machine::LocalTime& startReading,
                   std::optional<machine::LocalTime> virtualStart)
    : RealTimeClock(timeline),
      presenter_(display, refreshPeriod),
      start_(startReading),
      virtualStart_(virtualStart) {}

void WebClock::attach(const machine::Screen& screen, machine::InputSink& inputs,
                      std::function<void(const std::filesystem::path&)> shoot) {
  presenter_.attach(screen);
  inputs_ = &inputs;
  shoot_ = std::move(shoot);
}

machine::LocalTime WebClock::localTime() const {
  if (virtualStart_) return hosts::addTime(*virtualStart_, now());
  return waited_ ? readWallClock() : start_;
}

// One event of the page: leaving it, a new canvas size, a shot, or keys for the game.
void WebClock::handle(const PageEvent& e) {
  const machine::Time at = stamp();
  std::vector<machine::Key> keys;
  switch (e.kind) {
    case PageEvent::Kind::leave:
      requestClose();
      return;
    case PageEvent::Kind::redraw:
      presenter_.showAgain();
      return;
    case PageEvent::Kind::shot:
      if (shoot_) schedule(at, [this, name = e.text] { shoot_(name); });
      return;
    case PageEvent::Kind::keyDown:
      keys = keyDownKeys({e.code, e.text, e.modifiers});
      break;
    case PageEvent::Kind::keyUp:
      break;
    case PageEvent::Kind::text:
      keys = typedTextKeys(e.text);
      break;
    case PageEvent::Kind::gamepadButton:
      keys = gamepadButtonKeys(e.button);
      break;
    case PageEvent::Kind::none:
      break;
  }
  if (closing_ || !inputs_) return;
  followHeldKey(e, keys, at);
  pressKeys(at, keys);
}

// Which key repeats: the one pressed last (not the break key), until it comes up. The old
// one's repeats up to the moment of the change are handed over first.
void WebClock::followHeldKey(const PageEvent& e, std::span<const machine::Key> keys,
                             machine::Time stamp) {
  const int id = static_cast<int>(std::hash<std::string>{}(e.code));
  if (e.kind == PageEvent::Kind::keyDown) {
    pressHeldKey(id, stamp, keys, false);
  } else if (e.kind == PageEvent::Kind::keyUp) {
    releaseHeldKey(id);
  }
}

void WebClock::takeEvents() {
  for (PageEvent e = page::takeEvent(); e.kind != PageEvent::Kind::none; e = page::takeEvent())
    handle(e);
}

// The first poll whose clock text is not `shown`: on the script's virtual clock as in a
// headless run, else on the wall clock.
machine::Time WebClock::firstPollShowingAnother(const PollTimes& polls,
                                                const machine::LocalTime& shown) const {
  if (!virtualStart_) return RealTimeClock::firstPollShowingAnother(polls, shown);
  return hosts::firstPollShowingAnother(polls, *virtualStart_, shown);
}

std::int64_t WebClock::realNow() const {
  return page::nanoseconds();
}

// The one sleep of the page, through the browser's event loop.
void WebClock::sleepThrough(std::int64_t deadline) {
  for (;;) {
    const machine::Time next = events_.nextEventTime();
    takeEvents();
    if (closing_ || wokenSince(next)) break;
    const std::int64_t real = page::nanoseconds();
    presenter_.presentIfDue(real);
    if (real >= deadline) break;
    page::sleep(presenter_.wakeBy(deadline) - real);
  }
}

}  // namespace hosts::web
