#include "key_scripts/script_time.h"

namespace key_scripts {

// A program time in the milliseconds of a script line.
std::int64_t scriptMilliseconds(machine::Time t) {
  return (t * 1000 + machine::timerHz / 2) / machine::timerHz;
}

// The first whole millisecond after `t`.
machine::Time nextScriptTime(machine::Time t) {
  std::int64_t ms = machine::toMilliseconds(t);
  while (machine::fromMilliseconds(ms) <= t) ++ms;
  return machine::fromMilliseconds(ms);
}

}  // namespace key_scripts
