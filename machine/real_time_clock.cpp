#include "machine/real_time_clock.h"

#include <algorithm>
#include <optional>

#include "machine/failure.h"
#include "machine/script_time.h"
#include "machine/wall_clock.h"

namespace machine {

// A wait of the program: sleep until the real deadline, taking in events.
void RealTimeClock::waitUntil(Time until) {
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
void RealTimeClock::waitForPoll(Time quantum, Time limit, const LocalTime* shown) {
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

Time RealTimeClock::firstPollShowingAnother(const PollTimes& polls, const LocalTime& shown) const {
  return machine::firstPollShowingAnother(polls, timeline_, realNow(), readWallClock(), shown);
}

Time RealTimeClock::sleepUntil(Time until) {
  waitingUntil_ = until;
  const std::int64_t deadline = timeline_.deadline(until);
  sleepThrough(deadline);
  timeline_.keepUp(deadline, realNow());
  return polls_ ? std::min(until, polls_->firstAtOrAfter(events_.nextEventTime())) : until;
}

Time RealTimeClock::stamp() const {
  if (!polls_) return nextScriptTime(now());
  return nextScriptTime(polls_->runningAt(timeline_.programTimeAt(realNow()), waitingUntil_));
}

void RealTimeClock::requestClose() {
  if (closing_) return;
  closing_ = true;
  schedule(stamp(), [] { throw CloseRequest(); });
}

void RealTimeClock::pressKeys(Time at, std::span<const Key> keys) {
  for (const Key& key : keys) schedule(at, [this, key] { inputs_->keyPressed(key); });
}

void RealTimeClock::pressHeldKey(int id, Time stamp, std::span<const Key> keys, bool awaitsText) {
  repeatUpTo(stamp);
  const bool breaks = std::find(keys.begin(), keys.end(), breakKey) != keys.end();
  repeat_.press(id, stamp, breaks ? std::span<const Key>{} : keys, awaitsText);
}

void RealTimeClock::releaseHeldKey(int id) {
  const auto released = static_cast<Time>(timeline_.programTimeAt(realNow()));
  repeatUpTo(std::clamp(released, now(), waitingUntil_));
  repeat_.release(id);
}

void RealTimeClock::repeatUpTo(Time until) {
  repeat_.repeatUpTo(until, [this](Time at, Key key) { pressKeys(at, {&key, 1}); });
}

}  // namespace machine
