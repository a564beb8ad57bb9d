#include "hosts/key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

#include "key_scripts/script_time.h"
#include "machine/pc_keys.h"

namespace {

using hosts::KeyRepeat;
using machine::fromMilliseconds;
using machine::Key;
using machine::Time;

using Repeats = std::vector<std::pair<std::int64_t, Key>>;  // milliseconds, key

Repeats repeatsUpTo(KeyRepeat& repeat, std::int64_t ms) {
  Repeats out;
  repeat.repeatUpTo(fromMilliseconds(ms), [&](Time at, Key key) {
    EXPECT_EQ(fromMilliseconds(key_scripts::scriptMilliseconds(at)), at) << "a whole millisecond";
    out.push_back({key_scripts::scriptMilliseconds(at), key});
  });
  return out;
}

TEST(KeyRepeat, AHeldKeyRepeatsAfterHalfASecondAboutElevenTimesASecond) {
  KeyRepeat repeat;
  repeat.press(1, fromMilliseconds(1000), std::vector{machine::pc::down}, false);
  EXPECT_TRUE(repeatsUpTo(repeat, 1499).empty());
  EXPECT_EQ(repeatsUpTo(repeat, 1500), (Repeats{{1500, machine::pc::down}}));
  const Repeats second = repeatsUpTo(repeat, 2500);
  ASSERT_EQ(second.size(), 10u) << "10.9 a second";
  EXPECT_EQ(second.front().first, 1592);
  EXPECT_EQ(second.back().first, 2420);
  EXPECT_TRUE(repeatsUpTo(repeat, 2500).empty()) << "each repeat is handed over once";
}

TEST(KeyRepeat, OnlyTheKeyPressedLastRepeatsUntilItComesUp) {
  const Key a{'a', 30}, b{'b', 48};
  KeyRepeat repeat;
  repeat.press(1, 0, std::vector{machine::pc::left}, false);
  repeat.press(2, fromMilliseconds(100), {}, true);  // its character comes as text
  repeat.typed(std::vector{b});
  repeat.typed(std::vector{a});  // text that is not the held key's own
  repeat.release(1);             // the older key: the newer goes on repeating
  EXPECT_EQ(repeatsUpTo(repeat, 600), (Repeats{{600, b}}));
  repeat.release(2);
  EXPECT_TRUE(repeatsUpTo(repeat, 5000).empty());
  // A key that types nothing (a modifier, a window's key) stops the repeat of the one before.
  repeat.press(3, 0, std::vector{a}, false);
  repeat.press(4, fromMilliseconds(10), {}, false);
  repeat.typed(std::vector{b});
  EXPECT_TRUE(repeatsUpTo(repeat, 5000).empty());
}

}  // namespace
