// SIGINT and SIGTERM in a headless run: the program is asked to stop as if the player had
// closed the window, so that a record passed in the run is kept.
#pragma once

namespace machine::headless {

// From now on SIGINT and SIGTERM only set the request; the run goes on to its next wait.
void catchStopSignals();
// Whether a stop signal has arrived.
bool stopRequested();

}  // namespace machine::headless
