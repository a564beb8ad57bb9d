#include "machine/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "machine/decimal_literal.h"
#include "machine/failure.h"

namespace machine {

namespace {

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// Only the capitals: a lower-case e or d ends the number.
constexpr bool isExponentLetter(char c) {
  return c == 'E' || c == 'D';
}

// Reads a number's characters from a text, stepping over blanks wherever they stand.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}
  // The next character that is not a blank, or 0 at the end of the text.
  char peek() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void take() { ++at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The last `width` decimal digits of a clock or calendar field, with leading zeros.
std::string fixedDigits(int n, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (auto d = digits.rbegin(); d != digits.rend(); ++d, n /= 10) {
    *d = static_cast<char>('0' + n % 10);
  }
  return digits;
}

// Fails with error 5 for a negative count of characters.
void checkCount(int n) {
  if (n < 0) raise(5);
}

}  // namespace

// The text a number prints as, with its sign place.
std::string numberText(int n) {
  return n >= 0 ? ' ' + std::to_string(n) : std::to_string(n);
}

// The number a text starts with. The digits are gathered into a clean literal and converted
// once, so the result is the double nearest to the written number.
double textValueOrInfinity(std::string_view text) {
  NumberReader reader(text);
  std::string literal;
  bool negative = false;
  if (reader.peek() == '+' || reader.peek() == '-') {
    negative = reader.peek() == '-';
    reader.take();
  }
  if (negative) literal += '-';

  bool seenPoint = false;
  bool seenDigit = false;
  // Decimal exponent of the leading significant digit, counted as digits before the point
  // (for 0.0012 it is -2): enough to tell an overflow from an underflow.
  std::int64_t magnitude = 0;
  bool seenSignificant = false;
  for (char c = reader.peek(); isDigit(c) || (c == '.' && !seenPoint); c = reader.peek()) {
    reader.take();
    literal += c;
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    seenDigit = true;
    if (c != '0') seenSignificant = true;
    if (seenSignificant && !seenPoint) ++magnitude;
    if (!seenSignificant && seenPoint) --magnitude;
  }
  if (!seenDigit) return 0.0;

  if (isExponentLetter(reader.peek())) {
    reader.take();
    bool negativeExponent = false;
    if (reader.peek() == '+' || reader.peek() == '-') {
      negativeExponent = reader.peek() == '-';
      reader.take();
    }
    std::string digits;
    std::int64_t exponent = 0;
    for (char c = reader.peek(); isDigit(c); c = reader.peek()) {
      reader.take();
      digits += c;
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (c - '0');
    }
    if (!digits.empty()) {
      literal += negativeExponent ? "e-" : "e";
      literal += digits;
      magnitude += negativeExponent ? -exponent : exponent;
    }
  }

  if (const std::optional<double> value = literalValue(literal)) return *value;
  if (seenSignificant && magnitude > 0) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  return 0.0;  // too small to be told from zero
}

double textValue(std::string_view text) {
  const double value = textValueOrInfinity(text);
  if (std::isinf(value)) raise(6);
  return value;
}

// The nearest 16-bit integer, halves away from zero; error 6 when there is none.
std::int16_t roundToInteger(double v) {
  const double r = std::round(v);
  if (!(r >= -32768.0 && r <= 32767.0)) raise(6);
  return static_cast<std::int16_t>(r);
}

// The status row's clock: the time of day to the nearest second, "hh:mm:ss".
std::string clockText(const LocalTime& t) {
  return clockTextOfSecond(clockSecond(t));
}

int clockSecond(const LocalTime& t) {
  constexpr int day = 24 * 60 * 60;
  int seconds = (t.hour * 60 + t.minute) * 60 + t.second;
  if (t.nanosecond >= 500'000'000) ++seconds;
  return (seconds % day + day) % day;
}

std::string clockTextOfSecond(int second) {
  std::string text = "00:00:00";
  const int fields[3] = {second / 3600, second / 60 % 60, second % 60};
  for (std::size_t k = 0; k < 3; ++k) {
    text[3 * k] = static_cast<char>('0' + fields[k] / 10 % 10);
    text[3 * k + 1] = static_cast<char>('0' + fields[k] % 10);
  }
  return text;
}

// The date of a record line, "mm-dd-yyyy".
std::string dateText(const LocalTime& t) {
  return fixedDigits(t.month, 2) + '-' + fixedDigits(t.day, 2) + '-' + fixedDigits(t.year, 4);
}

// The first n characters of a text (all of them when n reaches its length).
std::string leftText(std::string_view text, int n) {
  checkCount(n);
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

// The last n characters of a text (all of them when n reaches its length).
std::string rightText(std::string_view text, int n) {
  checkCount(n);
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(n));
  return std::string(text.substr(text.size() - count));
}

// n characters from a position (counted from 1): fewer near the end, none beyond it.
std::string midText(std::string_view text, int position, int n) {
  if (position < 1) raise(5);
  checkCount(n);
  const auto from = static_cast<std::size_t>(position - 1);
  if (from >= text.size()) return {};
  return std::string(text.substr(from, static_cast<std::size_t>(n)));
}

// The code of a text's first character.
int firstCode(std::string_view text) {
  if (text.empty()) raise(5);
  return static_cast<unsigned char>(text.front());
}

// The one-character text of a code 0..255.
std::string charText(int code) {
  if (code < 0 || code > 255) raise(5);
  return std::string(1, static_cast<char>(code));
}

// A text of n blanks.
std::string blanks(int n) {
  checkCount(n);
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Overwrites part of a text in place without changing its length.
void replaceAt(std::string& text, int position, std::string_view with) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) raise(5);
  const auto from = static_cast<std::size_t>(position - 1);
  const std::size_t count = std::min(with.size(), text.size() - from);
  text.replace(from, count, with.substr(0, count));
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
  const auto begin = text.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

}  // namespace machine
