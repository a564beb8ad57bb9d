#include "hosts/poll_wait.h"

#include <algorithm>
#include <cmath>

#include "hosts/real_timeline.h"
#include "machine/conversions.h"

namespace hosts {

// The poll that first sees what happened at `t`.
machine::Time PollTimes::firstAtOrAfter(machine::Time t) const {
  const machine::Time polls =
      t <= start ? 1 : std::max<machine::Time>(1, (t - start + quantum - 1) / quantum);
  const machine::Time maxPolls = (limit - start + quantum - 1) / quantum;
  return std::min(start + std::min(polls, maxPolls) * quantum, limit);
}

// The poll a polling loop would be waiting after at program time `t`.
machine::Time PollTimes::runningAt(double t, machine::Time until) const {
  const double polls = std::floor((t - static_cast<double>(start)) / static_cast<double>(quantum));
  const machine::Time running = start + static_cast<machine::Time>(std::max(0.0, polls)) * quantum;
  return std::max(start, std::min(running, until - quantum));
}

// Walks from the guess to the first poll at which the change shows.
machine::Time PollTimes::firstWhere(machine::Time guess,
                                    const std::function<bool(machine::Time)>& changed) const {
  machine::Time poll = firstAtOrAfter(guess);
  while (poll - quantum > start && changed(poll - quantum)) poll -= quantum;
  while (!changed(poll)) {
    if (poll >= limit) return limit;
    poll = std::min(poll + quantum, limit);
  }
  return poll;
}

machine::Time longestSleep(machine::Time quantum) {
  return (machine::timerHz + quantum - 1) / quantum * quantum;
}

bool sameClockText(const machine::LocalTime& a, const machine::LocalTime& b) {
  return machine::clockText(a) == machine::clockText(b);
}

// The text turns at the half second (it rounds to the nearest second).
std::int64_t nanosecondsToNextClockText(const machine::LocalTime& t) {
  constexpr std::int64_t half = 500'000'000;
  return t.nanosecond < half ? half - t.nanosecond : 3 * half - t.nanosecond;
}

// The wall clock's next clock text, on the real clock, as the poll whose deadline reaches it.
machine::Time firstPollShowingAnother(const PollTimes& polls, const RealTimeline& timeline,
                                      std::int64_t realNow, const machine::LocalTime& wall,
                                      const machine::LocalTime& shown) {
  if (!sameClockText(wall, shown)) return polls.firstAtOrAfter(polls.start);
  const std::int64_t nextText = realNow + nanosecondsToNextClockText(wall);
  const auto guess = static_cast<machine::Time>(std::ceil(timeline.programTimeAt(nextText)));
  return polls.firstWhere(guess, [&](machine::Time t) { return timeline.deadline(t) >= nextText; });
}

}  // namespace hosts
