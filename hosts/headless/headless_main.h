// The headless host's entry: the virtual machine, no window and no sound, program time as
// fast as the program goes, ended by its key script or a stop signal.
#pragma once

#include "app/command_line.h"
#include "key_scripts/key_script.h"
#include "machine/local_time.h"

namespace hosts::headless {

// The run `options` ask for over the virtual machine, with the events of `script`; `now` is
// the wall clock as read at the start. Returns the exit status; throws app::CannotStart.
int run(const app::Options& options, const key_scripts::KeyScript& script,
        const machine::LocalTime& now);

}  // namespace hosts::headless
