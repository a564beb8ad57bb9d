// Number and text conversions, rounding, and the ordinary text operations. Texts are byte
// strings in code page 437.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/host.h"

namespace machine {

// A blank (sign place) and the digits for n >= 0; "-" and the digits of −n otherwise.
std::string numberText(int n);
// The number at the start of a text: blanks (32, 9, 10) skipped before and inside it, an
// optional sign, digits with at most one decimal point, an optional exponent (the capital E or
// D, an optional sign, digits); it ends at the first character that cannot continue it; 0 when
// there is no number. A number beyond the range of a double fails with error 6; one too small
// for a double gives 0.
double textValue(std::string_view text);
// The same reading, where a number beyond the range of a double is infinity of its sign.
double textValueOrInfinity(std::string_view text);
// The largest whole number not above v. A positive v below 2^52 only loses its fraction,
// which a conversion to a whole number does without a call into the library (the game
// rounds its random cells down on every tick).
inline double roundDown(double v) {
  constexpr double allWholeFrom = 4503599627370496.0;  // 2^52: every double from here is whole
  if (v > 0 && v < allWholeFrom) return static_cast<double>(static_cast<std::int64_t>(v));
  return std::floor(v);
}
// The nearest integer, halves away from zero; outside −32768..32767 fails with error 6.
std::int16_t roundToInteger(double v);

// "hh:mm:ss" rounded to the nearest second (23:59:59.50 gives 00:00:00).
std::string clockText(const LocalTime& t);
// The second of the day clockText shows for a reading (it rounds to the nearest second), and
// the text of such a second.
int clockSecond(const LocalTime& t);
std::string clockTextOfSecond(int second);
// "mm-dd-yyyy".
std::string dateText(const LocalTime& t);

// Text operations. Positions count from 1; a negative count of characters fails with error 5,
// as in the machine's BASIC.
std::string leftText(std::string_view text, int n);   // first n characters
std::string rightText(std::string_view text, int n);  // last n characters
// n characters from `position` (the rest when fewer remain, "" beyond the end); a position
// below 1 fails with error 5.
std::string midText(std::string_view text, int position, int n);
int firstCode(std::string_view text);  // error 5 for the empty text
std::string charText(int code);        // the one-character text of a code 0..255, else error 5
std::string blanks(int n);

// `text` without the characters of `blanks` at either end (the text files' trimming, not the
// BASIC's).
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r");
// Replaces the characters from `position` on by those of `with`, as many as fit before the
// end; the length never changes. A position below 1 or beyond the length fails with error 5.
void replaceAt(std::string& text, int position, std::string_view with);

}  // namespace machine
