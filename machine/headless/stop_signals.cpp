/*
 * A signal handler raises a flag that is polled later and never lowered.
 */
#include "machine/headless/stop_signals.h"

#include <csignal>

namespace machine::headless {
namespace {

// Volatile, so each poll rereads it.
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

}  // namespace machine::headless
