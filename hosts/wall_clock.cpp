#include "hosts/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace hosts {

// The local date and time of the machine now.
machine::LocalTime readWallClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - system_clock::from_time_t(seconds);
  machine::LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);  // a leap second shows as :59
  t.nanosecond = duration_cast<nanoseconds>(sinceSecond).count();
  if (t.nanosecond < 0) t.nanosecond = 0;
  return t;
}

}  // namespace hosts
