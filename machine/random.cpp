#include "machine/random.h"

namespace machine {

namespace {

// The multiplier of the reference PCG32 and its default increment (any odd number will do;
// this is the one the reference's single-stream generator uses).
constexpr std::uint64_t multiplier = 6364136223846793005ULL;
constexpr std::uint64_t increment = 1442695040888963407ULL;

}  // namespace

// A generator as the game finds it before start-up seeds it: seed 0.
Random::Random() {
  seed(0);
}

// Starts the sequence of a seed the way the reference generator seeds its state: step from
// state 0, add the seed, step again. The seed counts as its 16 bits, so −1 and 65535 agree.
void Random::seed(std::int16_t n) {
  state_ = 0;
  next();
  state_ += static_cast<std::uint16_t>(n);
  next();
}

// The next 32 random bits: a congruential step, then the XSH-RR permutation of the old state
// (xor-shift of the high bits, then a rotation chosen by the top five bits).
std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * multiplier + increment;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

// The next random fraction for placing food: 32 random bits over 2^32, so 0 <= v < 1.
double Random::unit() {
  return static_cast<double>(next()) / 4294967296.0;
}

}  // namespace machine
