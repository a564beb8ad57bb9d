// The program times a key script line can name.
#include "key_scripts/script_time.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTime, KeysOfAWaitAreStampedWithTheFirstWholeMillisecondAfterItsStart) {
  for (machine::Time t = 0; t < 50'000; t += 37) {
    const machine::Time next = key_scripts::nextScriptTime(t);
    const std::int64_t ms = key_scripts::scriptMilliseconds(next);
    EXPECT_EQ(machine::fromMilliseconds(ms), next) << t;
    EXPECT_GT(next, t);
    EXPECT_LE(machine::fromMilliseconds(ms - 1), t) << t;  // no whole millisecond in between
  }
}

}  // namespace
