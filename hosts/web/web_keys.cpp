/*
 * Translates the browser's key events, loose text and gamepad buttons into keys of the PC
 * keyboard. For a key press, the position is worked out from the browser's code and the character
 * from its key text, and both go to the PC keyboard's rules, which decide the meaning. Loose text
 * and gamepad buttons skip those rules and are looked up directly as keys. No state is kept
 * between calls, so their order does not matter here.
 */
#include "hosts/web/web_keys.h"

#include <cctype>
#include <string>
#include <utility>

#include "machine/cp437.h"
#include "machine/pc_keys.h"

namespace hosts::web {
namespace {

using machine::pc::Position;

// Counts on the positions of a run (a to z, digit1 to digit9, f1 to f12, keypad0 to keypad9) being
// consecutive in the enumeration; reordering them there breaks the arithmetic here.
Position from(Position first, int steps) {
  return static_cast<Position>(static_cast<int>(first) + steps);
}

// The number after `prefix` in `code` (F1 to F12, Digit0…), -1 when there is none.
int numberAfter(std::string_view code, std::string_view prefix) {
  // One or two characters may follow the prefix: F12 gives 12, while a bare F and F123 give -1.
  // The bound also keeps the sum below small.
  if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
    return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The key's place on the PC keyboard, by the browser's position of it.
Position positionOf(std::string_view code) {
  // KeyC is two steps from a. The length test comes first, so that reading the fourth character
  // stays within the text.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return from(Position::a, code[3] - 'A');
  // Zero is handled apart from the run that starts at digit1: Digit3 is two steps from digit1,
  // Digit0 is digit0 itself.
  if (const int d = numberAfter(code, "Digit"); d >= 0 && d <= 9)
    return d == 0 ? Position::digit0 : from(Position::digit1, d - 1);
  if (const int f = numberAfter(code, "F"); f >= 1 && f <= 12) return from(Position::f1, f - 1);
  // Names such as NumpadAdd give -1 here, having more than two characters after the prefix, and
  // are found in the table below.
  if (const int d = numberAfter(code, "Numpad"); d >= 0 && d <= 9)
    return from(Position::keypad0, d);
  struct Named {
    std::string_view code;
    Position position;
  };
  static constexpr Named named[] = {
      {"Space", Position::space},
      {"Minus", Position::minus},
      {"Equal", Position::equals},
      {"BracketLeft", Position::leftBracket},
      {"BracketRight", Position::rightBracket},
      {"Backslash", Position::backslash},
      {"Semicolon", Position::semicolon},
      {"Quote", Position::apostrophe},
      {"Backquote", Position::grave},
      {"Comma", Position::comma},
      {"Period", Position::period},
      {"Slash", Position::slash},
      {"IntlBackslash", Position::intlBackslash},
      {"Enter", Position::enter},
      {"Backspace", Position::backspace},
      {"Tab", Position::tab},
      {"Escape", Position::escape},
      {"ArrowUp", Position::up},
      {"ArrowDown", Position::down},
      {"ArrowLeft", Position::left},
      {"ArrowRight", Position::right},
      {"Home", Position::home},
      {"End", Position::end},
      {"PageUp", Position::pageUp},
      {"PageDown", Position::pageDown},
      {"Insert", Position::insert},
      {"Delete", Position::del},
      {"NumpadDecimal", Position::keypadPeriod},
      {"NumpadEnter", Position::keypadEnter},
      {"NumpadAdd", Position::keypadPlus},
      {"NumpadSubtract", Position::keypadMinus},
      {"NumpadMultiply", Position::keypadMultiply},
      {"NumpadDivide", Position::keypadDivide},
      {"Pause", Position::pause},
      {"ScrollLock", Position::scrollLock},
      {"PrintScreen", Position::printScreen},
  };
  for (const Named& n : named) {
    if (n.code == code) return n.position;
  }
  // A key without a place here still goes on to the PC keyboard's rules, with its character if it
  // has one.
  return Position::none;
}

}  // namespace

machine::pc::KeyMeaning keyDownMeaning(const PageKeyDown& e) {
  machine::pc::KeyDown k;
  // Some browsers report Ctrl+Pause as a key of its own, Cancel.
  k.position = e.key == "Cancel" ? Position::pause : positionOf(e.code);
  k.modifiers = e.modifiers;
  // Names such as Enter, and letters that take several bytes in UTF-8, have no symbol; a capital A
  // gives a, so Shift and Caps Lock make no difference to it.
  k.symbol = e.key.size() == 1 ? static_cast<char>(std::tolower(e.key[0])) : 0;
  // The browser's layout already says by its key whether the keypad types its digit.
  k.keypadTypes = e.key.size() == 1 &&
                  ((e.key[0] >= '0' && e.key[0] <= '9') || e.key[0] == '.' || e.key[0] == ',');
  k.typed = e.key;
  k.repeat = e.repeat;
  return machine::pc::meaningOf(k);
}

std::vector<machine::Key> typedTextKeys(std::string_view utf8) {
  std::vector<machine::Key> keys;
  // The cast keeps codes from 128 up in range where char is signed: the byte 0x82 is passed as
  // 130, not as a negative number.
  for (const char c : machine::utf8ToCp437(utf8))
    keys.push_back(machine::pc::characterKey(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<machine::Key> gamepadButtonKeys(int button) {
  using B = machine::pc::ControllerButton;
  // The standard mapping's numbers of the direction pad, A, B and Start.
  static constexpr std::pair<int, B> buttons[] = {
      {12, B::up}, {13, B::down}, {14, B::left}, {15, B::right},
      {0, B::a},   {1, B::b},     {9, B::start},
  };
  // A button outside the table, or one for which the PC rules have no key, gives an empty list.
  for (const auto& [number, pc] : buttons) {
    if (number != button) continue;
    if (const auto key = machine::pc::controllerKey(pc)) return {*key};
  }
  return {};
}

}  // namespace hosts::web
