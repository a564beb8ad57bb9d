#include "machine/decimal_literal.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <string>

namespace machine {

namespace {

// The characters a literal is made of, in their order: what both conversions accept alike.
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

}  // namespace

#ifdef DURLO_FROM_CHARS_READS_DOUBLES
std::optional<double> literalValueByFromChars(std::string_view literal) {
  if (!isPlainLiteral(literal)) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (error != std::errc{} || end != literal.data() + literal.size()) return std::nullopt;
  return value;
}
#endif

// strtod in a C locale of its own, so that the program's locale (a decimal comma) never
// changes what it reads. It reports a subnormal result as a range error too; only a result
// that rounded to infinity or to zero is beyond the range.
std::optional<double> literalValueByStrtod(std::string_view literal) {
  if (!isPlainLiteral(literal)) return std::nullopt;
  static const locale_t plainC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (plainC == static_cast<locale_t>(nullptr)) return std::nullopt;
  const std::string text(literal);
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(text.c_str(), &end, plainC);
  if (end != text.c_str() + text.size()) return std::nullopt;
  if (errno == ERANGE && (std::isinf(value) || value == 0.0)) return std::nullopt;
  return value;
}

std::optional<double> literalValue(std::string_view literal) {
#ifdef DURLO_FROM_CHARS_READS_DOUBLES
  return literalValueByFromChars(literal);
#else
  return literalValueByStrtod(literal);
#endif
}

}  // namespace machine
