#include "machine/decimal_literal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace machine {

namespace {

// The characters a literal is made of, in their order.
bool isPlainLiteral(std::string_view literal) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9') ++i;
    return i - from;
  };
  if (i < literal.size() && literal[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < literal.size() && literal[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < literal.size() && literal[i] == 'e') {
    ++i;
    if (i < literal.size() && literal[i] == '-') ++i;
    if (digits() == 0) return false;
  }
  return i == literal.size();
}

// A whole number of any size, in 32-bit limbs from the lowest, with no zero limb on top.
class WholeNumber {
 public:
  explicit WholeNumber(std::uint32_t n = 0) {
    if (n != 0) limbs_.push_back(n);
  }

  bool isZero() const { return limbs_.empty(); }

  // Times `factor`, plus `addend`.
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void multiplyByPowerOfTen(std::int64_t exponent) {
    constexpr std::uint32_t powers[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
    for (; exponent >= 9; exponent -= 9) multiplyAdd(powers[9], 0);
    multiplyAdd(powers[exponent], 0);
  }

  // This number times 2^bits.
  WholeNumber shiftedLeft(std::int64_t bits) const {
    WholeNumber shifted;
    if (isZero()) return shifted;
    const auto limbShift = static_cast<std::size_t>(bits / 32);
    const auto bitShift = static_cast<unsigned>(bits % 32);
    shifted.limbs_.assign(limbShift, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : limbs_) {
      shifted.limbs_.push_back(bitShift == 0 ? limb : limb << bitShift | carry);
      carry = bitShift == 0 ? 0 : limb >> (32 - bitShift);
    }
    if (carry != 0) shifted.limbs_.push_back(carry);
    return shifted;
  }

  std::int64_t bitLength() const {
    if (isZero()) return 0;
    return static_cast<std::int64_t>(limbs_.size() * 32) - std::countl_zero(limbs_.back());
  }

  // Less than 0, 0 or more than 0 as this number is below, equal to or above `other`.
  int compare(const WholeNumber& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // Half of this number, which is even.
  void halve() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = limbs_[i] >> 1 | next << 31;
    }
    if (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  // The lowest 64 bits.
  std::uint64_t low64() const {
    std::uint64_t low = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;) {
      low = low << 32 | limbs_[i];
    }
    return low;
  }

  // Less `other`, which is not above it.
  void subtract(const WholeNumber& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.limbs_.size()) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// numerator · 2^shift / denominator, below 2^54: its whole part, and how the rest compares
// with a half (less than 0, 0 or more than 0 as it is below, equal to or above it).
struct Quotient {
  std::uint64_t whole = 0;
  int restAgainstHalf = 0;
};

Quotient divide(const WholeNumber& numerator, const WholeNumber& denominator, std::int64_t shift) {
  WholeNumber rest = numerator.shiftedLeft(std::max<std::int64_t>(shift, 0));
  const WholeNumber divisor = denominator.shiftedLeft(std::max<std::int64_t>(-shift, 0));
  Quotient quotient;
  WholeNumber part = divisor.shiftedLeft(53);
  for (int bit = 53; bit >= 0; --bit, part.halve()) {
    if (rest.compare(part) >= 0) {
      rest.subtract(part);
      quotient.whole |= std::uint64_t{1} << bit;
    }
  }
  quotient.restAgainstHalf = rest.shiftedLeft(1).compare(divisor);
  return quotient;
}

// Digits kept of a longer mantissa. Every double and every number halfway between two has at
// most 767 significant digits, so the digits after these only tell whether the number lies a
// little above what the kept ones say, and one digit 1 after them stands for all of them.
constexpr int keptDigits = 800;

// Beyond this an exponent changes nothing: the number is out of a double's range anyway.
constexpr std::int64_t largestExponent = 1'000'000'000'000;

}  // namespace

std::optional<double> literalValue(std::string_view literal) {
  if (!isPlainLiteral(literal)) return std::nullopt;
  std::size_t i = 0;
  const bool negative = literal[i] == '-';
  if (negative) ++i;

  // The number is numerator · 10^exponent, of digitCount significant digits.
  WholeNumber numerator;
  int digitCount = 0;
  std::int64_t exponent = 0;
  bool droppedOthers = false;  // a digit other than 0 beyond the kept ones
  bool afterPoint = false;
  for (; i < literal.size() && literal[i] != 'e'; ++i) {
    const char c = literal[i];
    if (c == '.') {
      afterPoint = true;
    } else if (digitCount < keptDigits) {
      if (digitCount > 0 || c != '0') {
        numerator.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
        ++digitCount;
      }
      if (afterPoint) --exponent;
    } else {
      droppedOthers = droppedOthers || c != '0';
      if (!afterPoint) ++exponent;
    }
  }
  if (droppedOthers) {
    numerator.multiplyAdd(10, 1);
    ++digitCount;
    --exponent;
  }
  if (i < literal.size()) {
    ++i;
    const bool negativeExponent = literal[i] == '-';
    if (negativeExponent) ++i;
    std::int64_t written = 0;
    for (; i < literal.size(); ++i) {
      written = std::min(written * 10 + (literal[i] - '0'), largestExponent);
    }
    exponent += negativeExponent ? -written : written;
  }
  if (numerator.isZero()) return negative ? -0.0 : 0.0;

  // The number lies from 10^(magnitude - 1) up to 10^magnitude: from 10^309 it is above the
  // largest double, below 10^-324 under half the smallest one.
  const std::int64_t magnitude = digitCount + exponent;
  if (magnitude > 309 || magnitude < -323) return std::nullopt;

  // A number of at most 15 digits (below 2^53) times or divided by a power of ten up to
  // 10^22 is one operation on two doubles that hold them exactly, which rounds as required.
  constexpr int exactDigits = 15, exactPowers = 22;
  if (digitCount <= exactDigits && exponent >= -exactPowers && exponent <= exactPowers) {
    double power = 1.0;
    for (std::int64_t n = exponent < 0 ? -exponent : exponent; n > 0; --n) power *= 10.0;
    const auto whole = static_cast<double>(numerator.low64());
    const double value = exponent < 0 ? whole / power : whole * power;
    return negative ? -value : value;
  }

  // As numerator / denominator, and the power of 2 that puts that from 2^52 to 2^53.
  WholeNumber denominator(1);
  if (exponent > 0) numerator.multiplyByPowerOfTen(exponent);
  if (exponent < 0) denominator.multiplyByPowerOfTen(-exponent);
  // From the numbers' lengths the quotient lies above 2^51 and below 2^53 at this shift.
  constexpr std::uint64_t smallestNormalSteps = std::uint64_t{1} << 52;
  std::int64_t shift = 52 - (numerator.bitLength() - denominator.bitLength());
  if (divide(numerator, denominator, shift).whole < smallestNormalSteps) ++shift;
  // The number is from 2^binaryExponent up to 2^(binaryExponent + 1); below 2^-1022 it is
  // counted in steps of the smallest subnormal, 2^-1074. Rounded to the nearest step, a half
  // to the even one.
  const std::int64_t binaryExponent = std::max<std::int64_t>(52 - shift, -1022);
  const Quotient steps = divide(numerator, denominator, 52 - binaryExponent);
  const bool roundUp =
      steps.restAgainstHalf > 0 || (steps.restAgainstHalf == 0 && (steps.whole & 1) != 0);
  // The exponent's field and the steps added: a quotient rounded up to 2^53 carries into the
  // exponent, a subnormal's to 2^52 makes the smallest normal double.
  const std::uint64_t bits =
      (static_cast<std::uint64_t>(binaryExponent + 1022) << 52) + steps.whole + (roundUp ? 1 : 0);
  constexpr std::uint64_t infinityBits = std::uint64_t{0x7FF} << 52;
  if (bits == 0 || bits >= infinityBits) return std::nullopt;
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return negative ? -value : value;
}

}  // namespace machine
