// SIGINT, SIGTERM, SIGHUP (the terminal that started the game was closed) and SIGQUIT (Ctrl+\)
// in a headless run: the program is asked to stop as if the player had closed the window, so
// that a record passed in the run is kept.
#pragma once

#include <csignal>

namespace hosts::headless {

inline constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// From now on the stop signals only set the request; the run goes on to its next wait.
void catchStopSignals();
// Whether a stop signal has arrived.
bool stopRequested();

}  // namespace hosts::headless
