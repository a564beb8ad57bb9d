/*
 * Checks that a clock moved by its waits runs events in order of their moment, and in order of
 * scheduling where moments are equal, and that time added to a date carries.
 */
#include "hosts/virtual_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hosts::addTime;
using hosts::VirtualClock;
using machine::LocalTime;

TEST(VirtualClock, EventsHappenInTheWaitThatReachesThemInTheOrderWritten) {
  VirtualClock clock;
  std::vector<int> seen;
  clock.schedule(100, [&] { seen.push_back(2); });
  clock.schedule(50, [&] { seen.push_back(1); });
  clock.schedule(100, [&] { seen.push_back(3); });
  clock.waitUntil(99);
  EXPECT_EQ(seen, std::vector<int>{1});
  clock.waitUntil(100);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(clock.now(), 100);
}

TEST(VirtualClock, LocalTimeCarriesThroughMidnightAndTheYear) {
  const LocalTime start{1999, 12, 31, 23, 59, 59, 900000000};
  // 59.9 s and 0.2 s make 60.1 s: the minute overflows, every larger unit with it, and 0.1 s, or
  // 1e8 ns, is left.
  const LocalTime later = addTime(start, machine::timerHz / 5);  // 0.2 s
  EXPECT_EQ(later.year, 2000);
  EXPECT_EQ(later.month, 1);
  EXPECT_EQ(later.day, 1);
  EXPECT_EQ(later.hour, 0);
  EXPECT_EQ(later.second, 0);
  EXPECT_NEAR(static_cast<double>(later.nanosecond), 1e8,
              1000);  // a fifth of a second, to a period
}

}  // namespace
