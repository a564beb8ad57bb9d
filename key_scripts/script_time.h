// The program times a key script can name: whole milliseconds since the program started.
#pragma once

#include <cstdint>

#include "machine/time.h"

namespace key_scripts {

// Milliseconds of a script line for a program time, to the nearest (a time made from whole
// milliseconds gives them back exactly).
std::int64_t scriptMilliseconds(machine::Time t);

// The first program time after `t` that a script line can name (a whole millisecond): a key
// that arrives in a window during a wait that began at `t` reaches the buffer then, so that
// a recording replays with the key in the same wait.
machine::Time nextScriptTime(machine::Time t);

}  // namespace key_scripts
