#include "machine/script_time.h"

namespace machine {

// A program time in the milliseconds of a script line.
std::int64_t scriptMilliseconds(Time t) {
  return (t * 1000 + timerHz / 2) / timerHz;
}

// The first whole millisecond after `t`.
Time nextScriptTime(Time t) {
  std::int64_t ms = toMilliseconds(t);
  while (fromMilliseconds(ms) <= t) ++ms;
  return fromMilliseconds(ms);
}

}  // namespace machine
