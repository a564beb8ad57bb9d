// The double nearest to a decimal number written plainly: an optional "-", digits with at
// most one ".", then optionally "e", an optional "-" and digits. textValue gathers such a
// literal from a text and converts it here.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace machine {

// The value, the smallest subnormals included; empty when the number is beyond the range of
// a double either way (too large, or too small to be told from zero), and for a text that is
// not such a literal.
std::optional<double> literalValue(std::string_view literal);

// The two ways of converting. The standard library's from_chars is used where it reads
// doubles; elsewhere (some WebAssembly tool chains) strtod in the C locale, which gives the
// same results. Both are here so that both can be checked against the same cases.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define DURLO_FROM_CHARS_READS_DOUBLES 1
std::optional<double> literalValueByFromChars(std::string_view literal);
#endif
std::optional<double> literalValueByStrtod(std::string_view literal);

}  // namespace machine
