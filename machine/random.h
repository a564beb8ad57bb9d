// The random generator behind randomUnit.
#pragma once

#include <cstdint>

namespace machine {

// PCG32 (O'Neill's permuted congruential generator, XSH-RR output) over a 64-bit state:
// state' = state × 6364136223846793005 + 1442695040888963407 (mod 2^64), and each value is
// the old state's high bits xor-shifted and rotated down to 32 bits. Seeding follows the
// reference generator: from state 0 one step, add the seed's 16 bits, one more step. Only
// integer arithmetic, so the same seed gives the same sequence on every machine.
class Random {
 public:
  Random();
  // Reseeds from a 16-bit value.
  void seed(std::int16_t n);
  // Next value, 0 <= v < 1, a multiple of 2^−32.
  double unit();

 private:
  std::uint32_t next();
  std::uint64_t state_ = 0;
};

}  // namespace machine
