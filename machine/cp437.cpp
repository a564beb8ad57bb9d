/*
 * Converts between code page 437 and Unicode through one table for codes 128 to 255, searched in
 * one direction and indexed in the other. Typed text is cut into UTF-8 characters by their first
 * bytes, each strictly decoded and then looked up, so a failure costs little. Text for the
 * terminal takes the opposite path, from byte to character to UTF-8 bytes.
 */
#include "machine/cp437.h"

#include <array>
#include <cstdio>

namespace machine {
namespace {

// Unicode of codes 128 to 255.
constexpr std::array<char16_t, 128> upperHalf{
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

constexpr char32_t house = U'\u2302';  // the glyph of code 127

}  // namespace

// The code of a typed character, if the code page has it.
std::optional<std::uint8_t> cp437FromUnicode(char32_t c) {
  // 0x7F is left out because in Unicode it is a control code; code 127 belongs to the house.
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  if (c == house) return std::uint8_t{127};
  for (std::size_t i = 0; i < upperHalf.size(); ++i) {
    // The index gives the code: é (U+00E9) stands at index 2, so it becomes 130.
    if (upperHalf[i] == c) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

// How many bytes a UTF-8 character takes, from its first byte.
std::size_t utf8Length(char lead) {
  // Without the cast a signed char such as 0xC3 would be negative and count as one byte. The
  // length is only a claim: 0xFF gets 4, and decodeUtf8 must still refuse it.
  const auto b = static_cast<unsigned char>(lead);
  return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

// The characters of a text, strictly: no overlong forms, surrogates or stray bytes.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    // Bytes 80 to BF only continue a character, C0 and C1 could only begin overlong forms, and F5
    // upwards would pass U+10FFFF; all of these end in the refusal.
    if (lead < 0x80) {
      c = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3;
      c = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9,
      // é.
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // `least` is indexed by the number of continuation bytes: E0 9F BF gives 0x7FF, below the
    // 0x800 that three bytes need, so it is refused.
    if (c < least[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
    out.push_back(c);
    i += 1 + static_cast<std::size_t>(extra);
  }
  return out;
}

// Typed text for the keyboard buffer.
std::string utf8ToCp437(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  // Decode character by character, so that one bad byte loses only itself.
  while (start < text.size()) {
    const std::size_t length = utf8Length(text[start]);
    const auto decoded = decodeUtf8(text.substr(start, length));
    if (decoded && decoded->size() == 1) {
      if (const auto code = cp437FromUnicode(decoded->front())) {
        out.push_back(static_cast<char>(*code));
      }
      // Also reached when the code page lacks the character, which is then skipped whole.
      start += length;
    } else {
      // For the bytes C3 41 this drops C3 alone, and the next round still finds the A.
      ++start;
    }
  }
  return out;
}

// Each byte as the Unicode character it shows, encoded in UTF-8.
std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    // 0x7F needs its own case since the table begins at code 128.
    const char32_t c = code < 0x20    ? U'?'
                       : code < 0x7F  ? code
                       : code == 0x7F ? house
                                      : upperHalf[code - 128];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes are enough, as the table's 16-bit entries stay below 0x10000: code 219 is
      // U+2588 and becomes E2 96 88.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace machine
