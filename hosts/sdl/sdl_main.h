// The window host's entry: the game in a window with sound, on the real clock, keeping the
// player's window settings.
#pragma once

#include <cstdint>

#include "app/command_line.h"
#include "key_scripts/key_script.h"
#include "machine/local_time.h"

namespace hosts::sdl {

// The run `options` ask for in a window, with the events of `script`; `now` is the wall clock
// as read at the start. Returns the exit status (1, told, without a display); throws
// app::CannotStart.
int run(const app::Options& options, const key_scripts::KeyScript& script,
        const machine::LocalTime& now);

}  // namespace hosts::sdl
