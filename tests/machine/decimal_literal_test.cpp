// The program's own reading of a decimal literal gives the nearest double, and the same value
// and range as the C++ library's from_chars and the C library's strtod on hard cases.
#include "machine/decimal_literal.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using machine::literalValue;

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();

struct Case {
  const char* literal;
  std::optional<double> value;  // empty: beyond the range of a double, or not a literal
};

const Case cases[] = {
    {"0", 0.0},
    {"-0", -0.0},
    {"-0.000", -0.0},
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
    {"9007199254740993", 9007199254740992.0},  // halfway: to the even one below
    {"9007199254740995", 9007199254740996.0},  // halfway: to the even one above
    {"9007199254740993.000000000000000000000000000001", 9007199254740994.0},
    {"1.7976931348623157e308", largest},
    {"1.7976931348623158e308", largest},  // still rounds down to the largest
    {"1.7976931348623159e308", std::nullopt},
    {"1e309", std::nullopt},
    {"-1e309", std::nullopt},
    {"1e999999999999999999999", std::nullopt},
    {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
    {"2.2250738585072011e-308", 2.2250738585072009e-308},  // the largest subnormal
    {"1e-310", 1e-310},                                    // subnormal: still a value
    {"4.9e-324", smallestSubnormal},
    {"2.4703282292062328e-324", smallestSubnormal},  // just above half the smallest
    {"2.4703282292062327e-324", std::nullopt},       // rounds to zero
    {"1e-400", std::nullopt},
    {"1e-999999999999999999999", std::nullopt},
    {"0e999999", 0.0},
    {"0.000e-999999", 0.0},
    {"0.0000000000000000000000000000000000000001e40", 1.0},
    {"10000000000000000000000000000000000000000e-40", 1.0},
    // Not literals of the reader's form: refused, whatever the libraries would take.
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+5", std::nullopt},
    {"1e", std::nullopt},
    {"1e-", std::nullopt},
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

void expectSame(const std::optional<double>& value, const std::optional<double>& expected,
                const std::string& literal) {
  ASSERT_EQ(value.has_value(), expected.has_value()) << literal;
  if (value) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*expected))
        << literal << ": " << *value << " against " << *expected;
  }
}

TEST(LiteralValue, GivesTheNearestDoubleAndRefusesWhatIsBeyondOne) {
  for (const Case& c : cases) expectSame(literalValue(c.literal), c.value, c.literal);
}

// The libraries' readings of a literal, with the same range rule: empty when the result is
// beyond a double either way (strtod reports a subnormal result as a range error too).
std::optional<double> byFromChars(const std::string& literal) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (error == std::errc::result_out_of_range) return std::nullopt;
  EXPECT_TRUE(error == std::errc{} && end == literal.data() + literal.size()) << literal;
  return value;
}

std::optional<double> byStrtod(const std::string& literal) {
  static const locale_t plainC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(literal.c_str(), &end, plainC);
  EXPECT_EQ(end, literal.c_str() + literal.size()) << literal;
  if (errno == ERANGE && (std::isinf(value) || value == 0.0)) return std::nullopt;
  return value;
}

void expectAsTheLibraries(const std::string& literal) {
  const std::optional<double> value = literalValue(literal);
  expectSame(value, byFromChars(literal), literal + " (from_chars)");
  expectSame(value, byStrtod(literal), literal + " (strtod)");
}

// A literal of printf's or to_chars's in the form read here: no "+" before the exponent.
std::string withoutPlus(std::string literal) {
  if (const std::size_t plus = literal.find("e+"); plus != std::string::npos) {
    literal.erase(plus + 1, 1);
  }
  return literal;
}

// The exact decimal expansion of a number of at most 64 significant bits, in the e-form with
// `digits` digits after the point (the C library prints every digit of a long double).
std::string exactly(long double number, int digits) {
  std::vector<char> text(static_cast<std::size_t>(digits) + 32);
  std::snprintf(text.data(), text.size(), "%.*Le", digits, number);
  return withoutPlus(text.data());
}

// Around the number halfway between a double and the next one up: that number written out
// exactly, the same a little below it and a little above it, each far past the digits a
// double needs.
std::vector<std::string> aroundHalfway(double low) {
  static_assert(std::numeric_limits<long double>::digits >= 54,
                "a long double holds the number halfway between two doubles");
  const long double high = low == largest ? std::ldexp(1.0L, 1024)
                                          : std::nextafter(low, std::numeric_limits<double>::max());
  const std::string halfway = exactly((static_cast<long double>(low) + high) / 2, 780);
  const std::size_t e = halfway.find('e');
  const std::string mantissa = halfway.substr(0, e), exponent = halfway.substr(e);
  // A little above: a digit 1 after the exact ones. A little below: the last digit other than
  // 0 one less, and nines after it.
  std::string below = mantissa;
  std::size_t last = below.find_last_not_of("0.");
  below[last] = static_cast<char>(below[last] - 1);
  for (std::size_t i = last + 1; i < below.size(); ++i) {
    if (below[i] != '.') below[i] = '9';
  }
  return {halfway, mantissa + "0001" + exponent, below + "999" + exponent};
}

TEST(LiteralValue, ReadsNumbersHalfwayBetweenTwoDoublesAsTheLibrariesDo) {
  std::vector<double> lows = {1.0,
                              0.1,
                              9007199254740992.0,
                              largest,
                              std::nextafter(largest, 0.0),
                              std::numeric_limits<double>::min(),
                              std::nextafter(std::numeric_limits<double>::min(), 0.0),
                              smallestSubnormal,
                              2 * smallestSubnormal,
                              0.0};
  std::mt19937_64 random(1987);
  for (int i = 0; i < 40; ++i) {
    // Any finite positive double, and one of the subnormals.
    lows.push_back(std::bit_cast<double>(random() % (std::uint64_t{0x7FF} << 52)));
    lows.push_back(std::bit_cast<double>(random() % (std::uint64_t{1} << 52)));
  }
  for (const double low : lows) {
    for (const std::string& literal : aroundHalfway(low)) expectAsTheLibraries(literal);
  }
}

TEST(LiteralValue, ReadsLongMantissasAndExtremeExponentsAsTheLibrariesDo) {
  const std::string nines(1000, '9'), zeros(1000, '0');
  const std::vector<std::string> literals = {"0." + nines,
                                             nines + "e-1000",
                                             nines + "e-1301",
                                             nines + "e-1325",
                                             "1" + zeros + "e-1308",
                                             "0." + zeros + "1e1001",
                                             "0." + zeros + "1e-320",
                                             "1." + zeros + "1",
                                             "9007199254740993" + zeros + "1e-1000",
                                             "9007199254740993" + zeros + "e-1000",
                                             "4.9406564584124654e-324",
                                             "2.4703282292062327e-324",
                                             "7.4109846876186982e-324",
                                             "2.2250738585072011e-308",
                                             "2.2250738585072012e-308",
                                             "1.7976931348623157e308",
                                             "1.79769313486231580793728971405303e308",
                                             "1.79769313486231580793728971405302e308",
                                             "1e308",
                                             "1e-307",
                                             "1e-323",
                                             "1e-324",
                                             "-3e-324",
                                             "5e-324",
                                             "123456789e-332",
                                             "17976931348623157e292",
                                             "8.98846567431158e307"};
  for (const std::string& literal : literals) {
    expectAsTheLibraries(literal);
  }
}

TEST(LiteralValue, ReadsManyNumbersAsTheLibrariesDo) {
  std::mt19937_64 random(6502);
  char text[40];
  for (int i = 0; i < 3000; ++i) {
    // A double's shortest literal, and its seventeen digits.
    const double number = std::bit_cast<double>(random() % (std::uint64_t{0x7FF} << 52));
    const auto [end, error] = std::to_chars(text, text + sizeof text, number);
    ASSERT_EQ(error, std::errc{});
    expectAsTheLibraries(withoutPlus(std::string(text, end)));
    std::snprintf(text, sizeof text, "%.16e", number);
    expectAsTheLibraries(withoutPlus(text));
    // Digits of any length, the point anywhere among them, a small exponent or any one near
    // a double's range.
    std::string digits;
    for (auto count = 1 + random() % 30; count > 0; --count) {
      digits += static_cast<char>('0' + random() % 10);
    }
    digits.insert(random() % (digits.size() + 1), ".");
    const int exponent = random() % 2 == 0 ? static_cast<int>(random() % 61) - 30
                                           : static_cast<int>(random() % 701) - 350;
    expectAsTheLibraries(digits + "e" + std::to_string(exponent));
  }
}

}  // namespace
