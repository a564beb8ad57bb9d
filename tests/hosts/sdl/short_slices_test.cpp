// The window's threads ask the kernel for short time slices, and keep their nice value.
#include "hosts/sdl/short_slices.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// The slice the kernel gives the calling thread, in nanoseconds, where it says (Linux's
// EEVDF scheduler tells it in /proc).
std::optional<long long> currentSlice() {
  std::ifstream sched("/proc/thread-self/sched");
  for (std::string line; std::getline(sched, line);) {
    if (line.rfind("se.slice", 0) == 0) return std::stoll(line.substr(line.find(':') + 1));
  }
  return std::nullopt;
}

TEST(ShortSlices, AThreadThatAsksGetsATenthOfAMillisecondAndKeepsItsNiceValue) {
  std::optional<long long> before, after;
  bool asked = false;
  int niceBefore = 0, niceAfter = 0;
  std::thread thread([&] {
    setpriority(PRIO_PROCESS, 0, 3);  // a nice value of its own, which must stay
    niceBefore = getpriority(PRIO_PROCESS, 0);
    before = currentSlice();
    asked = hosts::sdl::askForShortSlices();
    after = currentSlice();
    niceAfter = getpriority(PRIO_PROCESS, 0);
  });
  thread.join();
  if (!before) GTEST_SKIP() << "the kernel does not tell a thread's slice";
  ASSERT_TRUE(asked);
  EXPECT_EQ(*after, 100'000);
  EXPECT_NE(*before, 100'000);
  EXPECT_EQ(niceAfter, niceBefore);
  EXPECT_EQ(niceAfter, 3);
}

}  // namespace
