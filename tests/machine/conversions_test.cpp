/*
 * Checks the conversions between numbers, texts, clock times and dates, and the operations that
 * cut, build and overwrite texts. Tables pair an input with its exact result, and the input or its
 * index is printed when a row fails. Calls that must fail go through failureOf, whose result is
 * compared with an error number: 6 for a number out of range, 5 for a bad position, length, code
 * or an empty text where a character is needed. Numbers are compared without tolerance, so a
 * result one rounding step away fails.
 */
#include "machine/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "support/test_support.h"

namespace {

using machine::LocalTime;
using testing_support::failureOf;

TEST(NumberText, CarriesASignPlace) {
  // Zero and positive numbers get a space where negative ones get the minus. The lowest int is
  // written as a subtraction because 2147483648 by itself does not fit an int.
  const struct {
    int n;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {1, " 1"},
      {42, " 42"},
      {-7, "-7"},
      {32767, " 32767"},
      {-32768, "-32768"},
      {100, " 100"},
      {-10, "-10"},
      {2147483647, " 2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(machine::numberText(c.n), c.text) << c.n;
}

// Blanks, tabs and line feeds are skipped even inside the number, so "1 2" gives 12 and "- 5"
// gives -5. Reading stops at the first character that cannot continue the number: "12-3" gives 12
// and "1.2.3" gives 1.2. An exponent without digits is dropped, so "1E-" gives 1, and a text with
// no number at its start gives 0 instead of failing.
TEST(TextValue, ReadsTheNumberAtTheStartOfAText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"07", 7},
      {"1 2", 12},
      {"  12abc", 12},
      {"042 \xAFPAUL     \xAE 06-05-1987", 42},
      {"000 \xAF         \xAE 01-01-1980", 0},
      {".", 0},
      {"-", 0},
      {"+", 0},
      {"abc", 0},
      {"-.", 0},
      {"E5", 0},
      {"\t\n 5", 5},
      {"- 5", -5},
      {"+5", 5},
      {"-12", -12},
      {"+-5", 0},
      {"3.25", 3.25},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1 . 5", 1.5},
      {"1E3", 1000},
      {"1e3", 1},  // only the capitals E and D begin an exponent
      {"2D2", 200},
      {"2D-2", 0.02},
      {"2d-2", 2},
      {"1E+2", 100},
      {"1.5E 2", 150},
      {"1E", 1},
      {"1E-", 1},
      {"1Ex", 1},
      {"1E2.5", 100},
      {"12-3", 12},
      {"1E-400", 0},
      {"0E999999", 0},
      {"0.1", 0.1},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(machine::textValue(c.text), c.value) << c.text;
}

TEST(TextValue, ConvertsTheDigitsExactly) {
  // The nearest double to the written number, not an accumulation of rounded steps.
  EXPECT_EQ(machine::textValue("0.1"), 0.1);
  // Doubles are 16 apart at this size, so the written number cannot be held exactly and must round
  // to the same neighbour as the compiler's constant.
  EXPECT_EQ(machine::textValue("123456789012345678"), 123456789012345678.0);
  EXPECT_EQ(machine::textValue("0.3"), 0.3);
  EXPECT_EQ(machine::textValue("4.35"), 4.35);
  EXPECT_EQ(machine::textValue("-2.5E-3"), -0.0025);
}

TEST(TextValue, NumbersBeyondTheRangeOfADoubleFailWithError6) {
  // In "99999E304" the digits and the exponent would each fit; only together, as 9.9999E308, do
  // they pass the largest double, about 1.8E308.
  for (const char* text : {"1E309", "-1E309", "1E999999999999", "2D308", "99999E304"}) {
    EXPECT_EQ(failureOf([&] { machine::textValue(text); }), 6) << text;
  }
  // Overflow can come from the digits alone, here about 1E400 with no exponent.
  std::string many(400, '9');
  EXPECT_EQ(failureOf([&] { machine::textValue(many); }), 6);
  EXPECT_EQ(machine::textValue("0." + many), 1.0);  // rounds up to 1, no overflow
}

// Only the overflow differs from textValue: it becomes an infinity with the number's sign, while a
// number too small still gives 0.
TEST(TextValueOrInfinity, ReadsAsTextValueDoesAndGivesInfinityBeyondADouble) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1E309", infinity},
               {"- 1E309", -infinity},
               {"2D999999", infinity},
               {"1E-400", 0},
               {"123 \xAF", 123},
               {"1e999", 1},
               {"1.7976931348623157E308", std::numeric_limits<double>::max()}};
  for (const auto& c : cases) EXPECT_EQ(machine::textValueOrInfinity(c.text), c.value) << c.text;
}

// Negative fractions go away from zero, -0.5 to -1. 4503599627370495.5 lies just below 2^52, the
// last stretch where doubles still have halves; larger values are whole already and must come back
// unchanged, even 1e300, which no 64-bit integer could hold.
TEST(RoundDown, GivesTheLargestWholeNumberNotAbove) {
  const struct {
    double v, down;
  } cases[] = {{3.7, 3},
               {-0.5, -1},
               {4.999, 4},
               {0, 0},
               {-3, -3},
               {38.9999, 38},
               {0.0001, 0},
               {4503599627370495.5, 4503599627370495},
               {4503599627370497, 4503599627370497},
               {1e300, 1e300},
               {-1e300, -1e300},
               {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}};
  for (const auto& c : cases) EXPECT_EQ(machine::roundDown(c.v), c.down) << c.v;
  // -0.0 equals 0.0 in a comparison, so only the sign bit shows that the sign was kept.
  EXPECT_TRUE(std::signbit(machine::roundDown(-0.0)));
  EXPECT_TRUE(std::isnan(machine::roundDown(std::nan(""))));
}

// 0.49999999999999994 is the largest double below one half. Adding 0.5 to it rounds to 1.0, so
// rounding by "add a half and cut" would wrongly give 1.
TEST(RoundToInteger, RoundsHalvesAwayFromZero) {
  const struct {
    double v;
    int n;
  } cases[] = {
      {2.5, 3},         {-2.5, -3},         {0.49, 0},        {0.5, 1},
      {-0.5, -1},       {-0.49, 0},         {1.5, 2},         {7, 7},
      {32767.4, 32767}, {-32768.4, -32768}, {-32768, -32768}, {0.49999999999999994, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(machine::roundToInteger(c.v), c.n) << c.v;
}

// The range applies to the rounded result: 32767.4 above still becomes 32767, but 32767.5 becomes
// 32768 and fails. NaN must fail too, although it is neither below nor above a limit.
TEST(RoundToInteger, ResultsOutsideSixteenBitsFailWithError6) {
  for (double v : {32767.5, -32768.5, 40000.0, -1e10, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(failureOf([&] { machine::roundToInteger(v); }), 6) << v;
  }
}

// Half a second or more rounds up, and the carry runs through minutes and hours: 09:59:59.5 gives
// 10:00:00, and 23:59:59.5 wraps to 00:00:00, never 24:00:00.
TEST(ClockText, RoundsToTheNearestSecond) {
  const struct {
    int hour, minute, second;
    std::int64_t nanosecond;
    const char* text;
  } cases[] = {
      {13, 5, 7, 620000000, "13:05:08"},
      {13, 5, 7, 490000000, "13:05:07"},
      {13, 5, 7, 499999999, "13:05:07"},
      {13, 5, 7, 500000000, "13:05:08"},
      {23, 59, 59, 500000000, "00:00:00"},
      {23, 59, 59, 700000000, "00:00:00"},
      {23, 59, 59, 490000000, "23:59:59"},
      {9, 59, 59, 500000000, "10:00:00"},
      {0, 0, 0, 0, "00:00:00"},
      {12, 34, 56, 0, "12:34:56"},
  };
  for (const auto& c : cases) {
    const LocalTime t{1987, 6, 5, c.hour, c.minute, c.second, c.nanosecond};
    EXPECT_EQ(machine::clockText(t), c.text) << c.text;
  }
}

TEST(DateText, IsMonthDayYear) {
  EXPECT_EQ(machine::dateText({1987, 6, 5, 0, 0, 0, 0}), "06-05-1987");
  // The date does not follow the clock's rounding: at this instant clockText already shows
  // 00:00:00, yet the day stays the 31st.
  EXPECT_EQ(machine::dateText({2024, 12, 31, 23, 59, 59, 999999999}), "12-31-2024");
  EXPECT_EQ(machine::dateText({980, 1, 1, 0, 0, 0, 0}), "01-01-0980");
}

// Positions count from 1, and a length past the end is cut to what is there.
TEST(TextOperations, TakeTheirPartOfAText) {
  EXPECT_EQ(machine::leftText("DURLO", 3), "DUR");
  EXPECT_EQ(machine::leftText("DURLO", 0), "");
  EXPECT_EQ(machine::leftText("DURLO", 5), "DURLO");
  EXPECT_EQ(machine::leftText("DURLO", 99), "DURLO");
  EXPECT_EQ(machine::rightText("DURLO", 2), "LO");
  EXPECT_EQ(machine::rightText("DURLO", 0), "");
  EXPECT_EQ(machine::rightText("DURLO", 99), "DURLO");
  EXPECT_EQ(machine::midText("DURLO", 2, 3), "URL");
  EXPECT_EQ(machine::midText("DURLO", 4, 99), "LO");
  EXPECT_EQ(machine::midText("DURLO", 5, 1), "O");
  // A start just past the last character gives an empty text, not a failure.
  EXPECT_EQ(machine::midText("DURLO", 6, 1), "");
  EXPECT_EQ(machine::midText("DURLO", 2, 0), "");
  EXPECT_EQ(machine::midText("", 1, 1), "");
  EXPECT_EQ(machine::firstCode("A"), 65);
  EXPECT_EQ(machine::firstCode("\xAF"), 175);  // codes above 127 stay positive
  // The length is given explicitly because a literal holding only code 0 would compare as an empty
  // text.
  EXPECT_EQ(machine::charText(0), std::string(1, '\0'));
  EXPECT_EQ(machine::charText(130), "\x82");
  EXPECT_EQ(machine::firstCode(machine::charText(255)), 255);
  EXPECT_EQ(machine::blanks(9), "         ");
  EXPECT_EQ(machine::blanks(0), "");
}

// Whatever would run past the end is dropped: "xyz" at position 4 of "ABCDE" writes only "xy".
TEST(TextOperations, ReplacementInPlaceKeepsTheLength) {
  const struct {
    const char* text;
    int position;
    const char* with;
    const char* result;
  } cases[] = {
      {"         ", 1, "PAUL", "PAUL     "}, {"ABCDE", 4, "xyz", "ABCxy"},
      {"ABCDE", 5, "xyz", "ABCDx"},          {"ABCDE", 2, "", "ABCDE"},
      {"ABCDE", 1, "vwxyz", "vwxyz"},        {"ABCDE", 1, "vwxyz!", "vwxyz"},
  };
  for (const auto& c : cases) {
    // replaceAt changes its argument, so it works on a copy of the table's text.
    std::string text = c.text;
    machine::replaceAt(text, c.position, c.with);
    EXPECT_EQ(text, c.result) << c.text << " at " << c.position;
  }
}

TEST(TextOperations, BadPositionsAndCodesFailWithError5) {
  std::string text = "ABCDE";
  std::string empty;
  // The calls are stored unrun so that failureOf can run them one by one. Position 6 of a
  // five-letter text fails for replaceAt, though midText accepts it, and an empty text has no
  // position that can be replaced.
  const std::function<void()> calls[] = {
      [] { machine::firstCode(""); },
      [] { machine::charText(256); },
      [] { machine::charText(-1); },
      [] { machine::midText("DURLO", 0, 1); },
      [] { machine::midText("DURLO", 2, -1); },
      [] { machine::leftText("DURLO", -1); },
      [] { machine::rightText("DURLO", -1); },
      [] { machine::blanks(-1); },
      [&] { machine::replaceAt(text, 0, "x"); },
      [&] { machine::replaceAt(text, 6, "x"); },
      [&] { machine::replaceAt(empty, 1, "x"); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(failureOf(calls[i]), 5) << i;
  EXPECT_EQ(text, "ABCDE");  // a failed replacement changes nothing
}

}  // namespace
