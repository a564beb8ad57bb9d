#include "hosts/headless/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Each in a process of its own, since a request once made stays.
TEST(StopSignals, EachBecomesARequestInsteadOfEndingTheProcess) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    EXPECT_EXIT(
        {
          hosts::headless::catchStopSignals();
          if (hosts::headless::stopRequested()) std::_Exit(1);
          std::raise(number);
          std::_Exit(hosts::headless::stopRequested() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(number);
  }
}

}  // namespace
