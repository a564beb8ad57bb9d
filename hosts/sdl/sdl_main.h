// The window host's entry: the game in a window with sound, on the real clock, keeping the
// player's window settings.
#pragma once

#include <cstdint>

#include "app/command_line.h"
#include "key_scripts/key_script.h"
#include "machine/local_time.h"

namespace hosts::sdl {

// The window host's entry (hosts::WindowRun), by which the program calls it once it has
// loaded the module.
extern "C" int durlo_window_run(const app::Options& options, const key_scripts::KeyScript& script,
                                const machine::LocalTime& now, std::int64_t startedAt);

}  // namespace hosts::sdl
