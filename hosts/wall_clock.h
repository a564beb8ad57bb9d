// The wall clock of the machine the game runs on: the local date and time of day.
#pragma once

#include "machine/host.h"

namespace hosts {

// The local date and time now, to the nanosecond.
machine::LocalTime readWallClock();

}  // namespace hosts
