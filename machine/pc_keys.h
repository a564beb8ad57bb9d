// The keys of the PC keyboard as pairs of character code and scan code (code set 1), and
// the names that key scripts give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/host.h"

namespace machine::pc {

inline constexpr Key up{0, 72}, down{0, 80}, left{0, 75}, right{0, 77};
inline constexpr Key home{0, 71}, end{0, 79}, pageUp{0, 73}, pageDown{0, 81};
inline constexpr Key insert{0, 82}, del{0, 83};
inline constexpr Key enter{13, 28}, backspace{8, 14}, tab{9, 15}, escape{27, 1}, space{32, 57};

// F1 to F10: scan codes 59 to 68.
constexpr Key functionKey(int n) {
  return {0, static_cast<std::uint8_t>(58 + n)};
}

// The scan code of the key that types a character on the US layout, 0 when no key does.
std::uint8_t scanOfCharacter(std::uint8_t code);
// A typed character: its code and the scan code of its key.
inline Key characterKey(std::uint8_t code) {
  return {code, scanOfCharacter(code)};
}

// The key of a name (Up Down Left Right Enter Backspace Tab Esc Space Home End PgUp PgDn Ins
// Del F1 … F10), compared without regard to case; nothing for an unknown name.
std::optional<Key> keyNamed(std::string_view name);

}  // namespace machine::pc
