#include "machine/headless/virtual_clock.h"

#include <chrono>

#include "machine/poll_wait.h"
#include "machine/screen.h"

namespace machine::headless {

VirtualClock::VirtualClock(LocalTime start) : start_(start) {}

// A wait takes no real time: the picture is shown, then the events up to `until` happen.
void VirtualClock::waitUntil(Time until) {
  if (onWait_) onWait_(until);
  if (display_ && screen_) display_->present(*screen_);
  events_.runDue(until);
}

// The poll of the next event or of the clock's next second, computed instead of polled for.
void VirtualClock::waitForPoll(Time quantum, Time limit, const LocalTime* shown) {
  const PollTimes polls{now(), quantum, limit};
  Time wake =
      polls.firstAtOrAfter(std::min(events_.nextEventTime(), now() + longestSleep(quantum)));
  if (shown) wake = std::min(wake, firstPollShowingAnother(polls, start_, *shown));
  waitUntil(wake);
}

LocalTime VirtualClock::localTime() const {
  return addTime(start_, now());
}

// Guessed from the reading at the polls' start, then found among the polls around the guess.
Time firstPollShowingAnother(const PollTimes& polls, const LocalTime& start,
                             const LocalTime& shown) {
  const std::int64_t toNextText = nanosecondsToNextClockText(addTime(start, polls.start));
  const Time guess = polls.start + (toNextText * timerHz + 999'999'999) / 1'000'000'000;
  return polls.firstWhere(guess, [&](Time t) { return !sameClockText(addTime(start, t), shown); });
}

LocalTime addTime(const LocalTime& start, Time t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{start.year}, month{static_cast<unsigned>(start.month)},
                                      std::chrono::day{static_cast<unsigned>(start.day)}};
  const nanoseconds startOfDay = hours{start.hour} + minutes{start.minute} + seconds{start.second} +
                                 nanoseconds{start.nanosecond};
  const sys_time<nanoseconds> moment = day + startOfDay + nanoseconds{toNanoseconds(t)};
  const sys_days newDay = floor<days>(moment);
  const year_month_day ymd{newDay};
  const hh_mm_ss<nanoseconds> clock{moment - newDay};
  LocalTime result;
  result.year = static_cast<int>(ymd.year());
  result.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  result.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  result.hour = static_cast<int>(clock.hours().count());
  result.minute = static_cast<int>(clock.minutes().count());
  result.second = static_cast<int>(clock.seconds().count());
  result.nanosecond = clock.subseconds().count();
  return result;
}

}  // namespace machine::headless
