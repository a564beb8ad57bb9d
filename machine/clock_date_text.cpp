#include "machine/clock_date_text.h"

namespace machine {
namespace {

// The value of the `count` decimal digits of `s` from `at`; -1 when they are not all digits.
int digits(std::string_view s, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

}  // namespace

// A time of day as the status row shows it.
std::optional<ClockOfDay> parseClockText(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const ClockOfDay c{digits(text, 0, 2), digits(text, 3, 2), digits(text, 6, 2)};
  if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59) {
    return std::nullopt;
  }
  return c;
}

// A date as the record lines take it, checked against the calendar.
std::optional<CalendarDate> parseDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const CalendarDate d{digits(text, 6, 4), digits(text, 0, 2), digits(text, 3, 2)};
  if (d.year < 1000 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = monthDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  if (d.day > days) return std::nullopt;
  return d;
}

}  // namespace machine
