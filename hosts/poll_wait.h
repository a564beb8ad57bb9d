// The polls of a key wait, for a clock that sleeps through them.
//
// The game waits for a key by polling: it looks at the keyboard (and, in the menu and after a
// game, prints the clock) every `quantum` of program time. Between two polls that could see
// nothing new the host need not wake at all: a clock's waitForPoll sleeps straight to the
// first poll at which a key has reached the buffer, the clock's text has changed or the wait
// is over, and program time stands exactly where the polling loop would have been then.
#pragma once

#include <cstdint>
#include <functional>

#include "machine/host.h"
#include "machine/time.h"

namespace hosts {

class RealTimeline;

// The poll instants start + k × quantum (k ≥ 1) up to `limit`, the wait's end.
struct PollTimes {
  machine::Time start = 0;
  machine::Time quantum = 1;
  machine::Time limit = machine::noLimit;

  // The first poll at or after `t` (the first poll for a `t` at or before the start), or the
  // limit when that comes first.
  machine::Time firstAtOrAfter(machine::Time t) const;
  // The poll whose wait is running at program time `t` of a sleep that ends at `until`: the
  // one a polling loop would have started last by then, so never before the start and never
  // less than a quantum before `until` (a key stamped after it is taken at `until`).
  machine::Time runningAt(double t, machine::Time until) const;
  // The first poll from `guess` on at which `changed` holds, a property of program time that
  // once true stays true; looks back from `guess` as far as it holds. The limit when none.
  machine::Time firstWhere(machine::Time guess,
                           const std::function<bool(machine::Time)>& changed) const;
};

// The longest sleep of a key wait that nothing wakes: a second, in whole polls.
machine::Time longestSleep(machine::Time quantum);

// Whether two readings show the same text on the status row's clock (hh:mm:ss).
bool sameClockText(const machine::LocalTime& a, const machine::LocalTime& b);
// From a reading to the moment the clock's text next turns (clockText rounds to the nearest
// second, so it turns at every half second of the reading).
std::int64_t nanosecondsToNextClockText(const machine::LocalTime& t);

// The first poll at which a wall clock, read as `wall` at the real moment `realNow`, shows
// another text than `shown`, on a real clock whose program time is due as `timeline` says.
// The reading is carried forward on the monotonic clock; a reading that already differs
// wakes the first poll.
machine::Time firstPollShowingAnother(const PollTimes& polls, const RealTimeline& timeline,
                                      std::int64_t realNow, const machine::LocalTime& wall,
                                      const machine::LocalTime& shown);

}  // namespace hosts
