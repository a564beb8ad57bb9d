// The clock and date as texts give them: the command line's --clock and --date, and the
// first line of a recorded key script.
#pragma once

#include <optional>
#include <string_view>

namespace machine {

// "hh:mm:ss" of the 24-hour clock and "mm-dd-yyyy" of a real calendar day.
struct ClockOfDay {
  int hour = 0, minute = 0, second = 0;
};
struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
std::optional<ClockOfDay> parseClockText(std::string_view text);
std::optional<CalendarDate> parseDateText(std::string_view text);

}  // namespace machine
