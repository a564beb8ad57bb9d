// A key script played on a clock: each event at its program time.
#pragma once

#include <functional>
#include <string>

#include "machine/backend.h"
#include "machine/key_script.h"

namespace machine {

// A script without `close` closes this long after its last event (headless runs).
inline constexpr Time automaticCloseDelay = 60 * timerHz;

// Puts a script's events on `clock`: keys go to `inputs`, shots to `shoot`, and `close`
// throws CloseRequest from the wait that reaches it. With `closeAutomatically`, a script
// without `close` gets one 60 s after its last event.
void scheduleScript(const KeyScript& script, Clock& clock, InputSink& inputs,
                    const std::function<void(const std::string&)>& shoot, bool closeAutomatically);

}  // namespace machine
