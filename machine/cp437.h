// Code page 437, the PC's character set, and the Unicode text of today's keyboards and files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

// The code-page-437 character of a Unicode character that a player can type: the printable
// ASCII characters, the house character ⌂ (127) and the characters of codes 128 to 255.
// Control codes are never typed this way (Enter is a key, not the glyph ♪ of code 13).
std::optional<std::uint8_t> cp437FromUnicode(char32_t c);

// Bytes of the UTF-8 character whose first byte is `lead` (1 for a byte that starts none).
std::size_t utf8Length(char lead);

// The characters of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);

// Typed text as the PC would have it: every character in code page 437; characters the code
// page lacks and bytes that are not UTF-8 are dropped.
std::string utf8ToCp437(std::string_view text);

// A text of the code page as UTF-8, for a terminal: characters as the screen draws them,
// control codes below 32 as '?'.
std::string cp437ToUtf8(std::string_view text);

// Text from a file (a key script, the settings) as a message on the terminal shows it:
// between quotes, every byte that a terminal could take for a command (control codes, a NUL,
// stray UTF-8 bytes) and the backslash written as \xNN, and a long text cut after 40
// characters with "...".
std::string quotedText(std::string_view text);

}  // namespace machine
