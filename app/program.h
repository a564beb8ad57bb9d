// The program's entry: start-up and the cycle of stages.
#pragma once

#include <optional>
#include <string>

#include "machine/machine.h"

namespace app {

// Runs the whole program on a machine whose host is ready: start-up, title, the stages
// until the quit entry, the error handler or the closing of the window. Returns the exit
// status: 0 after the quit entry or a close, 1 when the error handler ended the program.
int runProgram(machine::Machine& m);

// The window system is gone, and the process must end in the middle of one of the program's
// waits, without going back to it: the running program's records are kept as the close of
// the window keeps them. Returns the exit status that close gives (0, or 1 when the records
// could not be written). Once the program has ended, or while the error handler ends it,
// nothing is kept and the status it ends with is returned.
int closeProgramNow();

// The records file a close of the running program would write now (its 128 bytes), or nothing
// when no record was passed in the run or no program runs: for a host that keeps the records as
// soon as they are won, as a page must, which the browser may end without a word. Between two
// of the program's steps only (it reads the program's state).
std::optional<std::string> recordsToKeep();

}  // namespace app
