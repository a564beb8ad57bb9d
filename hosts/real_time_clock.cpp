#include "hosts/real_time_clock.h"

#include <algorithm>
#include <optional>

#include "hosts/wall_clock.h"
#include "key_scripts/script_time.h"
#include "machine/failure.h"

namespace hosts {

RealTimeClock::RealTimeClock(RealTimeline& timeline, machine::Display& display,
                             std::int64_t refreshPeriod, const machine::LocalTime& startReading)
    : timeline_(timeline), presenter_(display, refreshPeriod), start_(startReading) {}

void RealTimeClock::attach(const machine::Screen& screen, machine::InputSink& inputs) {
  presenter_.attach(screen);
  inputs_ = &inputs;
}

machine::LocalTime RealTimeClock::localTime() const {
  return waited_ ? readWallClock() : start_;
}

// A wait of the program: sleep until the real deadline, taking in events.
void RealTimeClock::waitUntil(machine::Time until) {
  until = std::max(until, now());
  waited_ = true;
  if (!closing_) {
    sleepUntil(until);
    if (takesKeys()) repeatUpTo(until);
  }
  events_.runDue(until);
}

// A key wait's sleep: until the poll of the next event, of the held key's next repeat, of
// the clock's next text while the clock is shown, or of the wait's end; a key or a close
// that arrives meanwhile ends it at once.
void RealTimeClock::waitForPoll(machine::Time quantum, machine::Time limit,
                                const machine::LocalTime* shown) {
  waited_ = true;
  const PollTimes polls{now(), quantum, limit};
  machine::Time wake = std::min(events_.nextEventTime(), now() + longestSleep(quantum));
  if (const std::optional<machine::Time> repeat = repeat_.nextRepeat())
    wake = std::min(wake, *repeat);
  wake = polls.firstAtOrAfter(wake);
  if (!closing_) {
    if (shown) wake = std::min(wake, firstPollShowingAnother(polls, *shown));
    polls_ = &polls;
    wake = sleepUntil(wake);
    polls_ = nullptr;
    if (takesKeys()) repeatUpTo(wake);
  }
  events_.runDue(wake);
}

machine::Time RealTimeClock::firstPollShowingAnother(const PollTimes& polls,
                                                     const machine::LocalTime& shown) const {
  return hosts::firstPollShowingAnother(polls, timeline_, realNow(), readWallClock(), shown);
}

machine::Time RealTimeClock::sleepUntil(machine::Time until) {
  waitingUntil_ = until;
  const std::int64_t deadline = timeline_.deadline(until);
  sleepThrough(deadline);
  timeline_.keepUp(deadline, realNow());
  return polls_ ? std::min(until, polls_->firstAtOrAfter(events_.nextEventTime())) : until;
}

machine::Time RealTimeClock::stamp() const {
  if (!polls_) return key_scripts::nextScriptTime(now());
  return key_scripts::nextScriptTime(
      polls_->runningAt(timeline_.programTimeAt(realNow()), waitingUntil_));
}

void RealTimeClock::requestClose() {
  if (closing_) return;
  closing_ = true;
  schedule(stamp(), [] { throw machine::CloseRequest(); });
}

void RealTimeClock::pressKeys(machine::Time at, std::span<const machine::Key> keys) {
  for (const machine::Key& key : keys) schedule(at, [this, key] { inputs_->keyPressed(key); });
}

// Which key repeats: the one pressed last (not the break key), until it comes up. The old
// one's repeats up to the moment of the change are handed over first.
void RealTimeClock::keyDown(int id, std::span<const machine::Key> keys, bool awaitsText) {
  if (!takesKeys()) return;
  const machine::Time at = stamp();
  repeatUpTo(at);
  const bool breaks = std::find(keys.begin(), keys.end(), machine::breakKey) != keys.end();
  repeat_.press(id, at, breaks ? std::span<const machine::Key>{} : keys, awaitsText);
  pressKeys(at, keys);
}

void RealTimeClock::keyUp(int id) {
  if (!takesKeys()) return;
  const auto released = static_cast<machine::Time>(timeline_.programTimeAt(realNow()));
  repeatUpTo(std::clamp(released, now(), waitingUntil_));
  repeat_.release(id);
}

void RealTimeClock::textTyped(std::span<const machine::Key> keys) {
  if (!takesKeys()) return;
  repeat_.typed(keys);
  pressKeys(stamp(), keys);
}

void RealTimeClock::keysPressed(std::span<const machine::Key> keys) {
  if (takesKeys()) pressKeys(stamp(), keys);
}

void RealTimeClock::repeatUpTo(machine::Time until) {
  repeat_.repeatUpTo(until, [this](machine::Time at, machine::Key key) {
    pressKeys(at, {&key, 1});
  });
}

}  // namespace hosts
