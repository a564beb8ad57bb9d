// Both conversions of a decimal literal give the same value and the same range rule.
#include "machine/decimal_literal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Conversion {
  const char* name;
  std::function<std::optional<double>(std::string_view)> convert;
};

std::vector<Conversion> conversions() {
  std::vector<Conversion> all{{"strtod", machine::literalValueByStrtod}};
#ifdef DURLO_FROM_CHARS_READS_DOUBLES
  all.push_back({"from_chars", machine::literalValueByFromChars});
#endif
  return all;
}

struct Case {
  const char* literal;
  std::optional<double> value;  // empty: beyond the range of a double, or not a literal
};

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();

const Case cases[] = {
    {"0", 0.0},
    {"7", 7.0},
    {"-12", -12.0},
    {"3.25", 3.25},
    {".5", 0.5},
    {"-.5", -0.5},
    {"5.", 5.0},
    {"0.1", 0.1},
    {"4.35", 4.35},
    {"-2.5e-3", -0.0025},
    {"1e3", 1000.0},
    {"123456789012345678", 123456789012345678.0},
    {"0.99999999999999999999999999", 1.0},
    {"1.7976931348623157e308", largest},
    {"1.7976931348623158e308", largest},  // still rounds down to the largest
    {"1.7976931348623159e308", std::nullopt},
    {"1e309", std::nullopt},
    {"-1e309", std::nullopt},
    {"1e999999999999999999999", std::nullopt},
    {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
    {"1e-310", 1e-310},  // subnormal: still a value
    {"4.9e-324", smallestSubnormal},
    {"2.4703282292062328e-324", smallestSubnormal},  // just above half the smallest
    {"2.4703282292062327e-324", std::nullopt},       // rounds to zero
    {"1e-400", std::nullopt},
    {"0e999999", 0.0},
    {"0.000e-999999", 0.0},
    // Not literals of the reader's form: refused alike, whatever the library would take.
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+5", std::nullopt},
    {"1E5", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"1.2.3", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1,5", std::nullopt},
};

TEST(LiteralValue, BothConversionsGiveTheNearestDoubleAndTheSameRange) {
  for (const Conversion& conversion : conversions()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(conversion.name) + " of '" + c.literal + "'");
      const std::optional<double> value = conversion.convert(c.literal);
      ASSERT_EQ(value.has_value(), c.value.has_value());
      if (value) {
        EXPECT_EQ(*value, *c.value);
        EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
      }
    }
  }
}

TEST(LiteralValue, TheConversionsAgreeOnManyNumbers) {
  const auto all = conversions();
  if (all.size() < 2) GTEST_SKIP() << "the library has no from_chars for doubles";
  std::string literal;
  for (int mantissa = 1; mantissa < 2000; mantissa += 37) {
    for (int exponent = -330; exponent <= 310; exponent += 7) {
      literal = std::to_string(mantissa) + "." + std::to_string(mantissa * 7919 % 1000) + "e" +
                std::to_string(exponent);
      EXPECT_EQ(all[0].convert(literal), all[1].convert(literal)) << literal;
    }
  }
}

}  // namespace
