#include "machine/poll_wait.h"

#include <algorithm>
#include <cmath>

#include "machine/conversions.h"
#include "machine/real_timeline.h"

namespace machine {

// The poll that first sees what happened at `t`.
Time PollTimes::firstAtOrAfter(Time t) const {
  const Time polls = t <= start ? 1 : std::max<Time>(1, (t - start + quantum - 1) / quantum);
  const Time maxPolls = (limit - start + quantum - 1) / quantum;
  return std::min(start + std::min(polls, maxPolls) * quantum, limit);
}

// The poll a polling loop would be waiting after at program time `t`.
Time PollTimes::runningAt(double t, Time until) const {
  const double polls = std::floor((t - static_cast<double>(start)) / static_cast<double>(quantum));
  const Time running = start + static_cast<Time>(std::max(0.0, polls)) * quantum;
  return std::max(start, std::min(running, until - quantum));
}

// Walks from the guess to the first poll at which the change shows.
Time PollTimes::firstWhere(Time guess, const std::function<bool(Time)>& changed) const {
  Time poll = firstAtOrAfter(guess);
  while (poll - quantum > start && changed(poll - quantum)) poll -= quantum;
  while (!changed(poll)) {
    if (poll >= limit) return limit;
    poll = std::min(poll + quantum, limit);
  }
  return poll;
}

Time longestSleep(Time quantum) {
  return (timerHz + quantum - 1) / quantum * quantum;
}

bool sameClockText(const LocalTime& a, const LocalTime& b) {
  return clockText(a) == clockText(b);
}

// The text turns at the half second (it rounds to the nearest second).
std::int64_t nanosecondsToNextClockText(const LocalTime& t) {
  constexpr std::int64_t half = 500'000'000;
  return t.nanosecond < half ? half - t.nanosecond : 3 * half - t.nanosecond;
}

// The wall clock's next clock text, on the real clock, as the poll whose deadline reaches it.
Time firstPollShowingAnother(const PollTimes& polls, const RealTimeline& timeline,
                             std::int64_t realNow, const LocalTime& wall, const LocalTime& shown) {
  if (!sameClockText(wall, shown)) return polls.firstAtOrAfter(polls.start);
  const std::int64_t nextText = realNow + nanosecondsToNextClockText(wall);
  const auto guess = static_cast<Time>(std::ceil(timeline.programTimeAt(nextText)));
  return polls.firstWhere(guess, [&](Time t) { return timeline.deadline(t) >= nextText; });
}

}  // namespace machine
