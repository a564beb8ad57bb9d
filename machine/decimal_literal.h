// The double nearest to a decimal number written plainly: an optional "-", digits with at
// most one ".", then optionally "e", an optional "-" and digits. textValue gathers such a
// literal from a text and converts it here.
#pragma once

#include <optional>
#include <string_view>

namespace machine {

// The value, rounded to the nearest double (a halfway number to the one with the even last
// bit), the smallest subnormals included; empty when the number is beyond the range of a
// double either way (too large, or too small to be told from zero), and for a text that is not
// such a literal. The conversion is the program's own, in whole-number arithmetic, so that
// every build reads a number alike without the C library's long-double strtod.
std::optional<double> literalValue(std::string_view literal);

}  // namespace machine
