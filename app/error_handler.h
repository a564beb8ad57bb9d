// The one error handler of the run.
#pragma once

#include <string>

#include "game/state.h"
#include "machine/failure.h"

namespace app {

// Reports the failure in French, waits for a key and ends the program with status 1.
[[noreturn]] void handleError(game::Program& p, const machine::Failure& failure);

// The line the terminal gets for a failure: its number, and which file failed and why (or the
// screen's French line when no file is concerned), and what follows from it.
std::string failureLine(const machine::Failure& failure);

}  // namespace app
