// The date and time of day as the PC's clock reads them.
#pragma once

#include <cstdint>

namespace machine {

// Local date and time of day, to the nanosecond.
struct LocalTime {
  int year = 1987, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  std::int64_t nanosecond = 0;
};

}  // namespace machine
