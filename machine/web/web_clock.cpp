#include "machine/web/web_clock.h"

#include <algorithm>

#include "machine/failure.h"
#include "machine/headless/virtual_clock.h"
#include "machine/key_script.h"
#include "machine/screen.h"
#include "machine/wall_clock.h"
#include "machine/web/page.h"
#include "machine/web/page_keys.h"

namespace machine::web {
namespace {

// Behind the real deadline by more than this, the program carries on from where it is.
constexpr double largestLagMs = 250;
// The browser draws at the display's rate; one picture a refresh is all it can show.
constexpr double refreshMs = 1000.0 / 60;

}  // namespace

// Program time 0 is now.
WebClock::WebClock(const LocalTime& startReading, std::optional<LocalTime> virtualStart)
    : start_(startReading), virtualStart_(virtualStart), anchor_(page::now()) {}

void WebClock::attach(const Screen& screen, InputSink& inputs) {
  screen_ = &screen;
  inputs_ = &inputs;
}

void WebClock::schedule(Time at, std::function<void()> action) {
  events_.emplace(std::pair{at, sequence_++}, std::move(action));
}

double WebClock::deadline(Time t) const {
  return anchor_ + static_cast<double>(toNanoseconds(t)) * 1e-6;
}

LocalTime WebClock::localTime() const {
  if (virtualStart_) return headless::addTime(*virtualStart_, now_);
  return waited_ ? readWallClock() : start_;
}

bool WebClock::presentWanted() const {
  return screen_ && (!shownOnce_ || screen_->generation() != shownGeneration_);
}

// Shows the screen if it changed, at most once per display refresh.
void WebClock::presentIfDue(double realNow) {
  if (!presentWanted() || realNow < lastPresent_ + refreshMs) return;
  std::uint8_t palette[12];
  for (std::size_t i = 0; i < 4; ++i) {
    palette[3 * i] = screen_->palette()[i].red;
    palette[3 * i + 1] = screen_->palette()[i].green;
    palette[3 * i + 2] = screen_->palette()[i].blue;
  }
  page::present(screen_->pixels().data(), palette, screen_->displayEnabled());
  shownGeneration_ = screen_->generation();
  shownOnce_ = true;
  lastPresent_ = realNow;
}

// The page's events since the last look: keys for the game, or the page being left.
void WebClock::takeEvents() {
  for (page::Event e = page::takeEvent(); e.kind != page::Event::Kind::none;
       e = page::takeEvent()) {
    if (closing_) continue;
    const Time stamp = nextScriptTime(now_);
    if (e.kind == page::Event::Kind::leave) {
      closing_ = true;
      schedule(stamp, [] { throw CloseRequest(); });
      continue;
    }
    std::vector<Key> keys;
    switch (e.kind) {
      case page::Event::Kind::keyDown:
        keys = keyDownKeys({e.code, e.key, e.modifiers});
        break;
      case page::Event::Kind::text:
        keys = typedTextKeys(e.key);
        break;
      case page::Event::Kind::gamepadButton:
        keys = gamepadButtonKeys(e.button);
        break;
      default:
        break;
    }
    if (!inputs_) continue;
    for (const Key& key : keys) schedule(stamp, [this, key] { inputs_->keyPressed(key); });
  }
}

// Every event due by `until`, in order, each at its own program time.
void WebClock::runDueEvents(Time until) {
  while (!events_.empty() && events_.begin()->first.first <= until) {
    auto node = events_.extract(events_.begin());
    now_ = std::max(now_, node.key().first);
    node.mapped()();
  }
}

// The one waiting point of the page: sleep until the real deadline, taking events.
void WebClock::waitUntil(Time until) {
  until = std::max(until, now_);
  waited_ = true;
  takeEvents();
  if (!closing_) {
    const double due = deadline(until);
    for (;;) {
      const double real = page::now();
      presentIfDue(real);
      if (real >= due) break;
      double wake = due;
      if (presentWanted()) wake = std::min(wake, lastPresent_ + refreshMs);
      page::sleep(std::max(0.0, wake - real));
      takeEvents();
      if (closing_) break;
    }
    const double lag = page::now() - due;
    if (lag > largestLagMs) anchor_ += lag;
  }
  runDueEvents(until);
  now_ = until;
}

}  // namespace machine::web
