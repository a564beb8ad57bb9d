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
  const Time at = stamp();
  std::vector<Key> keys;
  switch (e.kind) {
    case PageEvent::Kind::leave:
      if (!closing_) schedule(at, [] { throw CloseRequest(); });
      closing_ = true;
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
  for (const Key& key : keys) schedule(at, [this, key] { inputs_->keyPressed(key); });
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

// A wait of the program: sleep until the real deadline, taking the page's events.
void WebClock::waitUntil(Time until) {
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
void WebClock::waitForPoll(Time quantum, Time limit, const LocalTime* shown) {
  waited_ = true;
  const PollTimes polls{now(), quantum, limit};
  Time wake = std::min(events_.nextEventTime(), now() + longestSleep(quantum));
  if (const std::optional<Time> repeat = repeat_.nextRepeat()) wake = std::min(wake, *repeat);
  wake = polls.firstAtOrAfter(wake);
  if (!closing_) {
    if (shown) wake = std::min(wake, firstPollShowingAnother(polls, *shown));
    polls_ = &polls;
    wake = sleepUntil(wake);
    polls_ = nullptr;
    if (!closing_ && inputs_) repeatUpTo(wake);
  }
  events_.runDue(wake);
}

// The first poll whose clock text is not `shown`: on the script's virtual clock as in a
// headless run, else on the wall clock.
Time WebClock::firstPollShowingAnother(const PollTimes& polls, const LocalTime& shown) const {
  if (!virtualStart_) {
    return machine::firstPollShowingAnother(polls, timeline_, page::nanoseconds(), readWallClock(),
                                            shown);
  }
  const std::int64_t toNextText = nanosecondsToNextClockText(localTime());
  const Time guess = now() + (toNextText * timerHz + 999'999'999) / 1'000'000'000;
  return polls.firstWhere(
      guess, [&](Time t) { return !sameClockText(headless::addTime(*virtualStart_, t), shown); });
}

// The one sleep of the page, through the browser's event loop; in a key wait's sleep, only
// until an event arrives. Returns the program time the wait ends at.
Time WebClock::sleepUntil(Time until) {
  waitingUntil_ = until;
  const std::int64_t deadline = timeline_.deadline(until);
  for (;;) {
    const Time next = events_.nextEventTime();
    takeEvents();
    if (closing_ || (polls_ && events_.nextEventTime() < next)) break;
    const std::int64_t real = page::nanoseconds();
    presenter_.presentIfDue(real);
    if (real >= deadline) break;
    page::sleep(presenter_.wakeBy(deadline) - real);
  }
  timeline_.keepUp(deadline, page::nanoseconds());
  return polls_ ? std::min(until, polls_->firstAtOrAfter(events_.nextEventTime())) : until;
}

// After the start of the wait running when it arrives: in a key wait's sleep, the poll a
// polling loop would be waiting after.
Time WebClock::stamp() const {
  if (!polls_) return nextScriptTime(now());
  return nextScriptTime(
      polls_->runningAt(timeline_.programTimeAt(page::nanoseconds()), waitingUntil_));
}

}  // namespace machine::web
