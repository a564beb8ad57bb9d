/*
 * Links characters, scan codes and script names for the US keyboard. Two strings indexed by scan
 * code are searched for a character, giving the scan code its key has, with or without Shift; a
 * separate list turns a name into a complete key. Both lookups are linear, and the first match
 * wins.
 */
#include "machine/pc_keys.h"

#include <array>
#include <string_view>

namespace machine::pc {
namespace {

// A key and the name key scripts give it.
struct NamedKey {
  std::string_view name;
  Key key;
};

using namespace std::string_view_literals;

// Characters of the US layout by scan code, unshifted and shifted; 0 where a key types none.
constexpr std::string_view unshifted =
    "\0\0"
    "1234567890-=\0\0"
    "qwertyuiop[]\0\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 "sv;
// Has to keep the same length as the unshifted table, since one index walks both. The sv suffix
// counts the embedded zeros, where a plain C string would end at the first.
constexpr std::string_view shifted =
    "\0\0"
    "!@#$%^&*()_+\0\0"
    "QWERTYUIOP{}\0\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0\0\0\0"sv;

// The count must equal the entries: spare ones would have empty names and match an empty name.
constexpr std::array<NamedKey, 25> names{{
    {"Up", up},
    {"Down", down},
    {"Left", left},
    {"Right", right},
    {"Enter", enter},
    {"Backspace", backspace},
    {"Tab", tab},
    {"Esc", escape},
    {"Space", space},
    {"Home", home},
    {"End", end},
    {"PgUp", pageUp},
    {"PgDn", pageDown},
    {"Ins", insert},
    {"Del", del},
    {"F1", functionKey(1)},
    {"F2", functionKey(2)},
    {"F3", functionKey(3)},
    {"F4", functionKey(4)},
    {"F5", functionKey(5)},
    {"F6", functionKey(6)},
    {"F7", functionKey(7)},
    {"F8", functionKey(8)},
    {"F9", functionKey(9)},
    {"F10", functionKey(10)},
}};

bool sameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Which key of the US layout types a character.
std::uint8_t scanOfCharacter(std::uint8_t code) {
  // Zero fills the gaps in the tables and would match there.
  if (code == 0) return 0;
  for (std::size_t scan = 0; scan < unshifted.size(); ++scan) {
    // The lowest scan code wins: '*' is found as Shift+8 at 9, before the keypad's 55.
    if (static_cast<std::uint8_t>(unshifted[scan]) == code ||
        static_cast<std::uint8_t>(shifted[scan]) == code) {
      return static_cast<std::uint8_t>(scan);
    }
  }
  switch (code) {
    case 8:
      return backspace.scan;
    case 9:
      return tab.scan;
    case 13:
      return enter.scan;
    case 27:
      return escape.scan;
    default:
      return 0;
  }
}

// The key a script names.
std::optional<Key> keyNamed(std::string_view name) {
  for (const NamedKey& k : names) {
    if (sameWithoutCase(k.name, name)) return k.key;
  }
  return std::nullopt;
}

}  // namespace machine::pc
