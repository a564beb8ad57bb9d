#include "hosts/virtual_clock.h"

#include <chrono>

#include "hosts/poll_wait.h"

namespace hosts {

VirtualClock::VirtualClock(machine::LocalTime start) : start_(start) {}

// A wait takes no real time: the events up to `until` happen.
void VirtualClock::waitUntil(machine::Time until) {
  if (onWait_) onWait_(until);
  events_.runDue(until);
}

// The poll of the next event or of the clock's next second, computed instead of polled for.
void VirtualClock::waitForPoll(machine::Time quantum, machine::Time limit,
                               const machine::LocalTime* shown) {
  const PollTimes polls{now(), quantum, limit};
  machine::Time wake =
      polls.firstAtOrAfter(std::min(events_.nextEventTime(), now() + longestSleep(quantum)));
  if (shown) wake = std::min(wake, firstPollShowingAnother(polls, start_, *shown));
  waitUntil(wake);
}

// Within the second of the last reading only its fraction moves on; else the reading is
// worked out afresh.
machine::LocalTime VirtualClock::localTime() const {
  const machine::Time t = now();
  const std::int64_t ns = machine::toNanoseconds(t);
  if (readAt_ >= 0 && t >= readAt_ && reading_.nanosecond + ns - readNs_ < 1'000'000'000) {
    reading_.nanosecond += ns - readNs_;
  } else {
    reading_ = addTime(start_, t);
  }
  readAt_ = t;
  readNs_ = ns;
  return reading_;
}

// Guessed from the reading at the polls' start, then found among the polls around the guess.
machine::Time firstPollShowingAnother(const PollTimes& polls, const machine::LocalTime& start,
                                      const machine::LocalTime& shown) {
  const std::int64_t toNextText = nanosecondsToNextClockText(addTime(start, polls.start));
  const machine::Time guess =
      polls.start + (toNextText * machine::timerHz + 999'999'999) / 1'000'000'000;
  return polls.firstWhere(
      guess, [&](machine::Time t) { return !sameClockText(addTime(start, t), shown); });
}

machine::LocalTime addTime(const machine::LocalTime& start, machine::Time t) {
  using namespace std::chrono;
  const year_month_day startDate{year{start.year}, month{static_cast<unsigned>(start.month)},
                                 std::chrono::day{static_cast<unsigned>(start.day)}};
  const nanoseconds fromStartOfDay = hours{start.hour} + minutes{start.minute} +
                                     seconds{start.second} + nanoseconds{start.nanosecond} +
                                     nanoseconds{machine::toNanoseconds(t)};
  const days laterDays = floor<days>(fromStartOfDay);
  // Still the start's day (a game rarely runs past midnight): no calendar to work out.
  const year_month_day ymd = laterDays == days{0} && startDate.ok()
                                 ? startDate
                                 : year_month_day{sys_days{startDate} + laterDays};
  const hh_mm_ss<nanoseconds> clock{fromStartOfDay - laterDays};
  machine::LocalTime result;
  result.year = static_cast<int>(ymd.year());
  result.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  result.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  result.hour = static_cast<int>(clock.hours().count());
  result.minute = static_cast<int>(clock.minutes().count());
  result.second = static_cast<int>(clock.seconds().count());
  result.nanosecond = clock.subseconds().count();
  return result;
}

}  // namespace hosts
