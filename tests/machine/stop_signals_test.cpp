/*
 * Raises SIGTERM within its own process after catchStopSignals, expects stopRequested to turn
 * true, then restores both default signal actions.
 */
#include "machine/headless/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(StopSignals, SigtermBecomesARequestInsteadOfEndingTheProcess) {
  machine::headless::catchStopSignals();
  EXPECT_FALSE(machine::headless::stopRequested());
  std::raise(SIGTERM);
  EXPECT_TRUE(machine::headless::stopRequested());
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
