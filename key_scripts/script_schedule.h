// A key script played on a clock: each event at its program time.
#pragma once

#include <functional>
#include <string>

#include "key_scripts/key_script.h"
#include "machine/host.h"

namespace key_scripts {

// A script without `close` closes this long after its last event (headless runs).
inline constexpr machine::Time automaticCloseDelay = 60 * machine::timerHz;

// Puts a script's events on `clock`: keys go to `inputs`, shots to `shoot`, and `close`
// throws CloseRequest from the wait that reaches it. With `closeAutomatically`, a script
// without `close` gets one 60 s after its last event.
void scheduleScript(const KeyScript& script, machine::Clock& clock, machine::InputSink& inputs,
                    const std::function<void(const std::string&)>& shoot, bool closeAutomatically);

}  // namespace key_scripts
