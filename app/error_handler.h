// The one error handler of the run.
#pragma once

#include "game/state.h"

namespace app {

// Reports the failure of error number `number` in French, waits for a key and ends the
// program with status 1.
[[noreturn]] void handleError(game::Program& p, int number);

}  // namespace app
