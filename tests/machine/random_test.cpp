/*
 * Seeds the generator, draws values from 0 up to but not including 1 and compares the runs. The
 * tests share a helper that builds a new generator for each run, so its result depends on the seed
 * and the count alone.
 */
#include "machine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Scales a value back to the 32-bit number it came from. A double holds 53 significant bits, so
// the product is exact and can be compared for equality.
constexpr double twoTo32 = 4294967296.0;

// The first `count` values after seeding with n.
std::vector<double> sequence(std::int16_t n, int count) {
  machine::Random random;
  random.seed(n);
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(random.unit());
  return values;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  EXPECT_EQ(sequence(37, 1000), sequence(37, 1000));

  machine::Random random;
  random.seed(12);
  for (int i = 0; i < 50; ++i) random.unit();
  random.seed(37);  // reseeding forgets everything drawn before
  std::vector<double> again;
  for (int i = 0; i < 1000; ++i) again.push_back(random.unit());
  EXPECT_EQ(again, sequence(37, 1000));
}

TEST(Random, AFreshGeneratorStartsAsSeedZero) {
  machine::Random fresh;
  std::vector<double> values;
  for (int i = 0; i < 10; ++i) values.push_back(fresh.unit());
  EXPECT_EQ(values, sequence(0, 10));
}

// Pinned so that a change of the generator, which would change every game's food, is noticed.
TEST(Random, GivesThePcg32Sequence) {
  const struct {
    std::int16_t seed;
    std::array<std::uint32_t, 4> bits;
  } cases[] = {
      {0, {3894649422u, 2055130073u, 2315086854u, 2925816488u}},
      {37, {2218760055u, 3588146275u, 2522456843u, 1901370927u}},
  };
  for (const auto& c : cases) {
    const std::vector<double> values = sequence(c.seed, 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(values[i] * twoTo32, c.bits[i]) << c.seed;
  }
}

TEST(Random, EverySixteenBitSeedStartsItsOwnSequence) {
  std::vector<std::uint64_t> starts;
  // The counter is an int because a 16-bit one could not pass 32767 to end the loop.
  for (int n = -32768; n <= 32767; ++n) {
    const std::vector<double> v = sequence(static_cast<std::int16_t>(n), 2);
    // Two draws are packed into one 64-bit number, the first in the upper half. One draw would not
    // do: among 65536 seeds, two equal 32-bit values can easily turn up by chance.
    starts.push_back(static_cast<std::uint64_t>(v[0] * twoTo32) << 32 |
                     static_cast<std::uint64_t>(v[1] * twoTo32));
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());
}

TEST(Random, ValuesAreWholeMultiplesOfTwoToTheMinus32BelowOne) {
  for (double v : sequence(59, 100000)) {
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    ASSERT_EQ(v * twoTo32, std::floor(v * twoTo32));
  }
}

// The food columns: 39 × unit rounded down. Every column is hit about equally often.
TEST(Random, FoodColumnsAreEvenlySpread) {
  constexpr int columns = 39;
  constexpr int perColumn = 2000;
  std::array<int, columns> hits{};
  for (double v : sequence(23, columns * perColumn)) {
    ++hits[static_cast<std::size_t>(std::floor(v * columns))];
  }
  for (int column = 0; column < columns; ++column) {
    // With 2000 expected in a column, more than 1800 and fewer than 2200 pass. The seed is fixed,
    // so the result is the same on each run.
    EXPECT_GT(hits[column], perColumn * 9 / 10) << column;
    EXPECT_LT(hits[column], perColumn * 11 / 10) << column;
  }
}

}  // namespace
