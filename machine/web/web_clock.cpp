#include "machine/web/web_clock.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "machine/failure.h"
#include "machine/headless/virtual_clock.h"
#include "machine/script_time.h"
#include "machine/wall_clock.h"
#include "machine/web/page.h"
#include "machine/web/web_keys.h"

namespace machine::web {

// The browser draws at the display's rate; one picture a refresh is all it can show.
constexpr std::int64_t refreshPeriod = 1'000'000'000 / 60;

WebClock::WebClock(Display& display, RealTimeline& timeline, const LocalTime& startReading,
                   std::optional<LocalTime> virtualStart)
    : presenter_(display, refreshPeriod),
      timeline_(timeline),
      start_(startReading),
      virtualStart_(virtualStart) {}

void WebClock::attach(const Screen& screen, InputSink& inputs,
                      std::function<void(const std::filesystem::path&)> shoot) {
  presenter_.attach(screen);
  inputs_ = &inputs;
  shoot_ = std::move(shoot);
}

LocalTime WebClock::localTime() const {
  if (virtualStart_) return headless::addTime(*virtualStart_, now());
  return waited_ ? readWallClock() : start_;
}

// One event of the page: leaving it, a new canvas size, a shot, or keys for the game.
void WebClock::handle(const PageEvent& e) {
  const Time stamp = nextScriptTime(now());
  std::vector<Key> keys;
  switch (e.kind) {
    case PageEvent::Kind::leave:
      if (!closing_) schedule(stamp, [] { throw CloseRequest(); });
      closing_ = true;
      return;
    case PageEvent::Kind::redraw:
      presenter_.showAgain();
      return;
    case PageEvent::Kind::shot:
      if (shoot_) schedule(stamp, [this, name = e.text] { shoot_(name); });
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
  followHeldKey(e, keys, stamp);
  for (const Key& key : keys) schedule(stamp, [this, key] { inputs_->keyPressed(key); });
}

// Which key repeats: the one pressed last (not the break key), until it comes up. The old
// one's repeats up to the moment of the change are handed over first.
void WebClock::followHeldKey(const PageEvent& e, std::span<const Key> keys, Time stamp) {
  const int id = static_cast<int>(std::hash<std::string>{}(e.code));
  if (e.kind == PageEvent::Kind::keyDown) {
    repeatUpTo(stamp);
    const bool breaks = std::find(keys.begin(), keys.end(), breakKey) != keys.end();
    repeat_.press(id, stamp, breaks ? std::span<const Key>{} : keys, false);
  } else if (e.kind == PageEvent::Kind::keyUp) {
    const auto released = static_cast<Time>(timeline_.programTimeAt(page::nanoseconds()));
    repeatUpTo(std::clamp(released, now(), waitingUntil_));
    repeat_.release(id);
  }
}

// The held key's repeats up to `until`, each reaching the buffer at its time.
void WebClock::repeatUpTo(Time until) {
  repeat_.repeatUpTo(
      until, [this](Time at, Key key) { schedule(at, [this, key] { inputs_->keyPressed(key); }); });
}

void WebClock::takeEvents() {
  for (PageEvent e = page::takeEvent(); e.kind != PageEvent::Kind::none; e = page::takeEvent())
    handle(e);
}

// The one waiting point of the page: sleep until the real deadline, taking the page's events.
void WebClock::waitUntil(Time until) {
  until = std::max(until, now());
  waitingUntil_ = until;
  waited_ = true;
  takeEvents();
  if (!closing_) {
    const std::int64_t deadline = timeline_.deadline(until);
    for (;;) {
      const std::int64_t real = page::nanoseconds();
      presenter_.presentIfDue(real);
      if (real >= deadline) break;
      page::sleep(presenter_.wakeBy(deadline) - real);
      takeEvents();
      if (closing_) break;
    }
    timeline_.keepUp(deadline, page::nanoseconds());
    if (!closing_ && inputs_) repeatUpTo(until);
  }
  events_.runDue(until);
}

}  // namespace machine::web
