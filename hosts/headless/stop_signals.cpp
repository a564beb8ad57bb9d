/*
 * Turns stop signals into a flag, never cleared, that the run polls at its waits.
 */
#include "hosts/headless/stop_signals.h"

#include <csignal>

namespace hosts::headless {
namespace {

// This type is one the standard lets a signal handler write.
volatile std::sig_atomic_t requested = 0;

extern "C" void onStopSignal(int) {
  requested = 1;
}

}  // namespace

void catchStopSignals() {
  for (const int number : stopSignals) std::signal(number, onStopSignal);
}

bool stopRequested() {
  return requested != 0;
}

}  // namespace hosts::headless
