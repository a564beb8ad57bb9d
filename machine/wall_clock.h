// The wall clock of the machine the game runs on: the local date and time of day.
#pragma once

#include "machine/backend.h"

namespace machine {

// The local date and time now, to the nanosecond.
LocalTime readWallClock();

}  // namespace machine
