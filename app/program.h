// The program's entry: start-up and the cycle of stages.
#pragma once

#include "machine/machine.h"

namespace app {

// Runs the whole program on a machine whose host is ready: start-up, title, the stages
// until the quit entry, the error handler or the closing of the window. Returns the exit
// status: 0 after the quit entry or a close, 1 when the error handler ended the program.
int runProgram(machine::Machine& m);

}  // namespace app
