#include "hosts/web/web_keys.h"

#include <cctype>
#include <string>

#include "machine/cp437.h"
#include "machine/pc_keys.h"

namespace hosts::web {
namespace {

// The character a key types on the US layout, by its position; 0 for other keys.
char usCharacter(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5];
  struct Named {
    std::string_view code;
    char character;
  };
  static constexpr Named named[] = {
      {"Space", ' '},        {"Minus", '-'},      {"Equal", '='},     {"BracketLeft", '['},
      {"BracketRight", ']'}, {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''},
      {"Backquote", '`'},    {"Comma", ','},      {"Period", '.'},    {"Slash", '/'},
  };
  for (const Named& n : named) {
    if (n.code == code) return n.character;
  }
  return 0;
}

// F1 to F12 as 1 to 12, 0 for other keys.
int functionNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

struct KeypadKey {
  std::string_view code;
  char character;           // with Num Lock on
  machine::Key navigation;  // with Num Lock off ({0, 0}: none)
};
constexpr KeypadKey keypad[] = {
    {"Numpad7", '7', machine::pc::home},
    {"Numpad8", '8', machine::pc::up},
    {"Numpad9", '9', machine::pc::pageUp},
    {"Numpad4", '4', machine::pc::left},
    {"Numpad5", '5', {0, 0}},
    {"Numpad6", '6', machine::pc::right},
    {"Numpad1", '1', machine::pc::end},
    {"Numpad2", '2', machine::pc::down},
    {"Numpad3", '3', machine::pc::pageDown},
    {"Numpad0", '0', machine::pc::insert},
    {"NumpadDecimal", '.', machine::pc::del},
};

struct NavigationKey {
  std::string_view code;
  machine::Key key;
  std::uint8_t withCtrl;  // scan code with Ctrl held (0: the same as without)
};
constexpr NavigationKey navigation[] = {
    {"ArrowUp", machine::pc::up, 0},       {"ArrowDown", machine::pc::down, 0},
    {"ArrowLeft", machine::pc::left, 115}, {"ArrowRight", machine::pc::right, 116},
    {"Home", machine::pc::home, 119},      {"End", machine::pc::end, 117},
    {"PageUp", machine::pc::pageUp, 132},  {"PageDown", machine::pc::pageDown, 118},
    {"Insert", machine::pc::insert, 0},    {"Delete", machine::pc::del, 0},
};

// The keypad's operator keys, which type their sign.
struct OperatorKey {
  std::string_view code;
  char character;
  std::uint8_t scan;
};
constexpr OperatorKey operators[] = {
    {"NumpadSubtract", '-', 74},
    {"NumpadAdd", '+', 78},
    {"NumpadMultiply", '*', 55},
    {"NumpadDivide", '/', 53},
};

// Whether the keypad key types its digit: the browser's layout already says so by its key.
bool keypadTypes(std::string_view key) {
  return key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',');
}

machine::Key pair(int code, int scan) {
  return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)};
}

}  // namespace

std::uint8_t pcScanCode(std::string_view code) {
  if (const char c = usCharacter(code))
    return machine::pc::scanOfCharacter(static_cast<std::uint8_t>(c));
  if (const int f = functionNumber(code))
    return static_cast<std::uint8_t>(f <= 10 ? 58 + f : 76 + f);
  for (const KeypadKey& k : keypad) {
    if (k.code == code) return code == "Numpad5" ? 76 : k.navigation.scan;
  }
  for (const NavigationKey& k : navigation) {
    if (k.code == code) return k.key.scan;
  }
  for (const OperatorKey& k : operators) {
    if (k.code == code) return k.scan;
  }
  if (code == "Enter" || code == "NumpadEnter") return machine::pc::enter.scan;
  if (code == "Escape") return machine::pc::escape.scan;
  if (code == "Backspace") return machine::pc::backspace.scan;
  if (code == "Tab") return machine::pc::tab.scan;
  if (code == "IntlBackslash") return 86;
  return 0;
}

std::vector<machine::Key> keyDownKeys(const PageKeyDown& e) {
  const bool shift = (e.modifiers & shiftHeld) != 0;
  const bool ctrl = (e.modifiers & ctrlHeld) != 0;
  // AltGr types characters on most layouts; only the plain Alt makes extended keys.
  const bool alt = (e.modifiers & altHeld) != 0 && (e.modifiers & altGraphHeld) == 0 && !ctrl;
  const std::uint8_t scan = pcScanCode(e.code);
  const int function = functionNumber(e.code);

  // The page's own keys never reach the game.
  if (function == 11 || function == 12 || e.code == "PrintScreen") return {};
  if ((e.code == "Enter" || e.code == "NumpadEnter") && (e.modifiers & altHeld) != 0) return {};
  if (ctrl && (e.code == "Pause" || e.code == "ScrollLock" || e.key == "Cancel"))
    return {machine::breakKey};

  for (const NavigationKey& k : navigation) {
    if (k.code == e.code) return {pair(0, ctrl && k.withCtrl ? k.withCtrl : k.key.scan)};
  }
  for (const KeypadKey& k : keypad) {
    if (k.code != e.code) continue;
    if (keypadTypes(e.key)) return {pair(k.character, scan)};
    if (k.navigation.scan != 0) return {pair(0, k.navigation.scan)};
    return {};
  }
  if (function != 0) return {pair(0, scan + (alt ? 45 : ctrl ? 35 : shift ? 25 : 0))};
  if (e.code == "Enter" || e.code == "NumpadEnter") return {pair(ctrl ? 10 : 13, scan)};
  if (e.code == "Backspace") return {pair(ctrl ? 127 : 8, scan)};
  if (e.code == "Tab") return {pair(shift ? 0 : 9, scan)};
  if (e.code == "Escape") return {pair(27, scan)};
  for (const OperatorKey& k : operators) {
    if (k.code == e.code) return {pair(k.character, scan)};
  }

  // Letters by the layout's own letters; Ctrl gives the control codes, Alt extended keys.
  const char sym = e.key.size() == 1 ? static_cast<char>(std::tolower(e.key[0])) : 0;
  const bool letter = sym >= 'a' && sym <= 'z';
  const bool digit = sym >= '0' && sym <= '9';
  if (ctrl && (e.modifiers & altHeld) == 0) {
    if (letter)
      return {pair(sym - 'a' + 1, machine::pc::scanOfCharacter(static_cast<std::uint8_t>(sym)))};
    if (sym == '[') return {pair(27, scan)};
    if (sym == '\\') return {pair(28, scan)};
    if (sym == ']') return {pair(29, scan)};
    return {};
  }
  if (alt && (letter || digit || sym == '-' || sym == '=')) {
    if (letter) return {pair(0, machine::pc::scanOfCharacter(static_cast<std::uint8_t>(sym)))};
    if (sym == '-' || sym == '=') return {pair(0, sym == '-' ? 130 : 131)};
    return {pair(0, sym == '0' ? 129 : 120 + (sym - '1'))};
  }
  // A key that types: the layout's character, with the scan code of the key's position.
  if (scan == 0 && usCharacter(e.code) == 0) return {};
  const std::string codes = machine::utf8ToCp437(e.key);
  if (codes.size() != 1) return {};  // a dead key, or a name such as "Shift"
  return {pair(static_cast<std::uint8_t>(codes[0]), scan)};
}

std::vector<machine::Key> typedTextKeys(std::string_view utf8) {
  std::vector<machine::Key> keys;
  for (const char c : machine::utf8ToCp437(utf8))
    keys.push_back(machine::pc::characterKey(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<machine::Key> gamepadButtonKeys(int button) {
  switch (button) {
    case 12:
      return {machine::pc::up};
    case 13:
      return {machine::pc::down};
    case 14:
      return {machine::pc::left};
    case 15:
      return {machine::pc::right};
    case 0:  // A
    case 9:  // Start
      return {machine::pc::enter};
    case 1:  // B
      return {machine::pc::backspace};
    default:
      return {};
  }
}

}  // namespace hosts::web
