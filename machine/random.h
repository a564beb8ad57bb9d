// The random generator behind randomUnit.
#pragma once

#include <cstdint>

namespace machine {

// PCG32 (O'Neill's permuted congruential generator, XSH-RR output) over a 64-bit state:
// the same seed gives the same sequence on every machine, with 32 bits per value.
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
