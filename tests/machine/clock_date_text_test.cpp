// The clock and date texts of the command line and of a recording's first line.
#include "machine/clock_date_text.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ClockAndDateTexts, OnlyRealTimesAndDaysAreAccepted) {
  const auto clock = machine::parseClockText("13:05:07");
  ASSERT_TRUE(clock);
  EXPECT_EQ((std::array{clock->hour, clock->minute, clock->second}), (std::array{13, 5, 7}));
  // The month comes first, so 03-05 is the fifth of March and not the third of May.
  const auto date = machine::parseDateText("03-05-1987");
  ASSERT_TRUE(date);
  EXPECT_EQ((std::array{date->year, date->month, date->day}), (std::array{1987, 3, 5}));
  EXPECT_TRUE(machine::parseClockText("23:59:59"));
  EXPECT_TRUE(machine::parseClockText("00:00:00"));
  // Three texts go just past a range (hour 24, minute 60, second 60); the others break the form: a
  // one-digit hour, hyphens for colons, a letter as the last digit.
  for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "1:02:03", "12-00-00", "12:00:0a"}) {
    EXPECT_FALSE(machine::parseClockText(bad)) << bad;
  }
  EXPECT_TRUE(machine::parseDateText("02-29-1988"));
  EXPECT_TRUE(machine::parseDateText("02-29-2000"));
  EXPECT_TRUE(machine::parseDateText("12-31-1987"));
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 above has one.
  for (const char* bad : {"02-29-1987", "02-29-1900", "04-31-1987", "13-01-1987", "00-10-1987",
                          "01-00-1987", "1-1-1987", "01-01-87", "01/01/1987"}) {
    EXPECT_FALSE(machine::parseDateText(bad)) << bad;
  }
}

}  // namespace
