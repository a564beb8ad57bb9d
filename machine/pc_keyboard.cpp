/*
 * Turns one key press into either a command for the host or the code pairs for the type-ahead
 * buffer. A press is first tested for a host command; only when there is none do the PC's rules
 * run, from keys fixed by position, through Ctrl and Alt combinations by the layout's symbol, to
 * plain typing. The lookups by position lean on the order of the Position enum, so its runs and
 * the tables here have to change together. Nothing is remembered between calls.
 */
#include "machine/pc_keyboard.h"

#include <string_view>

#include "machine/cp437.h"
#include "machine/pc_keys.h"

namespace machine::pc {
namespace {

using P = Position;

// Both ends count, and the comparison follows the enum's order, so a position inserted inside a
// run would be taken as part of it.
bool within(P p, P first, P last) {
  return p >= first && p <= last;
}

int offset(P p, P first) {
  return static_cast<int>(p) - static_cast<int>(first);
}

// The grey keys and their scan codes with Ctrl held (0: the same as without).
struct NavigationKey {
  P position;
  Key key;
  std::uint8_t withCtrl;
};
constexpr NavigationKey navigation[] = {
    {P::up, up, 0},           {P::down, down, 0},           {P::left, left, 115},
    {P::right, right, 116},   {P::home, home, 119},         {P::end, end, 117},
    {P::pageUp, pageUp, 132}, {P::pageDown, pageDown, 118}, {P::insert, insert, 0},
    {P::del, del, 0},
};

// The keypad: its digit with Num Lock on, its grey key with it off ({0, 0}: none).
struct KeypadKey {
  P position;
  char character;
  Key navigation;
};
constexpr KeypadKey keypad[] = {
    {P::keypad7, '7', home},   {P::keypad8, '8', up},       {P::keypad9, '9', pageUp},
    {P::keypad4, '4', left},   {P::keypad5, '5', {0, 0}},   {P::keypad6, '6', right},
    {P::keypad1, '1', end},    {P::keypad2, '2', down},     {P::keypad3, '3', pageDown},
    {P::keypad0, '0', insert}, {P::keypadPeriod, '.', del},
};

// The keypad's operators, which type their sign.
struct OperatorKey {
  P position;
  char character;
  std::uint8_t scan;
};
constexpr OperatorKey operators[] = {
    {P::keypadMinus, '-', 74},
    {P::keypadPlus, '+', 78},
    {P::keypadMultiply, '*', 55},
    {P::keypadDivide, '/', 53},
};

// One character for each position from space to slash, in the enum's order: period is 10 places
// after space and finds '.' at index 10.
constexpr std::string_view punctuation = " -=[]\\;'`,./";

Key pair(int code, int scan) {
  return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)};
}

// The host's own keys, whatever else is held.
HostCommand hostCommand(const KeyDown& k) {
  const bool alt = (k.modifiers & altHeld) != 0;
  const bool ctrl = (k.modifiers & ctrlHeld) != 0;
  if ((k.position == P::enter || k.position == P::keypadEnter) && alt)
    return HostCommand::toggleFullscreen;
  if (k.position == P::f11) return HostCommand::toggleFullscreen;
  if (k.position == P::printScreen || k.position == P::f12) return HostCommand::screenshot;
  // With Ctrl held as well, these keys are not the host's and go on to the PC's rules.
  if (alt && !ctrl) {
    if (k.position == P::up) return HostCommand::volumeUp;
    if (k.position == P::down) return HostCommand::volumeDown;
    if (k.position == P::end) return HostCommand::toggleMute;
  }
  return HostCommand::none;
}

// Every key of one key press, as the PC gives them; a key that types without a character yet
// is left to the text that follows.
KeyMeaning pcKeys(const KeyDown& k) {
  KeyMeaning m;
  const bool shift = (k.modifiers & shiftHeld) != 0;
  const bool ctrl = (k.modifiers & ctrlHeld) != 0;
  const bool anyAlt = (k.modifiers & altHeld) != 0;
  // AltGr types characters; only the plain Alt makes extended keys.
  const bool alt = anyAlt && (k.modifiers & altGraphHeld) == 0 && !ctrl;
  const std::uint8_t scan = scanCode(k.position);
  auto key = [&](int code, int scanCode) { m.keys.push_back(pair(code, scanCode)); };

  // Tested before the tables, because these two positions have no scan code and would otherwise
  // give no key.
  if (ctrl && (k.position == P::pause || k.position == P::scrollLock)) {
    m.keys.push_back(breakKey);
    return m;
  }
  for (const NavigationKey& n : navigation) {
    if (n.position == k.position) {
      // A zero in the table falls back to the plain code: Ctrl+Left gives 115, Ctrl+Up still 72.
      key(0, ctrl && n.withCtrl ? n.withCtrl : n.key.scan);
      return m;
    }
  }
  for (const KeypadKey& n : keypad) {
    if (n.position != k.position) continue;
    if (k.keypadTypes) {
      key(n.character, scan);
      // The host's text input will bring the same digit again, so it is noted here to be dropped
      // then.
      m.typedAlso += n.character;
    } else if (n.navigation.scan != 0) {
      // Keypad 5 has no grey key, so with the digits off it gives nothing.
      key(0, n.navigation.scan);
    }
    return m;
  }
  if (within(k.position, P::f1, P::f10)) {
    // Ctrl wins over Shift, and `alt` is already false when Ctrl is held. F1 gives 59 alone, 84
    // with Shift, 94 with Ctrl and 104 with Alt.
    key(0, scan + (alt ? 45 : ctrl ? 35 : shift ? 25 : 0));
    return m;
  }
  switch (k.position) {
    case P::enter:
    case P::keypadEnter:
      key(ctrl ? 10 : 13, scan);
      return m;
    case P::backspace:
      key(ctrl ? 127 : 8, scan);
      return m;
    case P::tab:
      // Shift+Tab becomes an extended key: code 0 with Tab's scan code.
      key(shift ? 0 : 9, scan);
      return m;
    case P::escape:
      key(27, scan);
      return m;
    default:
      break;
  }
  for (const OperatorKey& n : operators) {
    if (n.position == k.position) {
      key(n.character, scan);
      m.typedAlso += n.character;
      return m;
    }
  }

  // Letters by the layout's own letters; Ctrl gives the control codes, Alt extended keys.
  const char sym = k.symbol;
  const bool letter = sym >= 'a' && sym <= 'z';
  const bool digit = sym >= '0' && sym <= '9';
  // Ctrl together with an Alt passes on to typing, since some layouts type characters that way.
  // Otherwise the press ends here, with no key for a symbol that has no control code. Ctrl+C gives
  // code 3 and scan code 46.
  if (ctrl && !anyAlt) {
    if (letter) key(sym - 'a' + 1, scanOfCharacter(static_cast<std::uint8_t>(sym)));
    if (sym == '[') key(27, scan);
    if (sym == '\\') key(28, scan);
    if (sym == ']') key(29, scan);
    return m;
  }
  if (alt && (letter || digit || sym == '-' || sym == '=')) {
    if (letter) {
      key(0, scanOfCharacter(static_cast<std::uint8_t>(sym)));
    } else if (sym == '-' || sym == '=') {
      key(0, sym == '-' ? 130 : 131);
    } else {
      // The digits run 1 to 9 and then 0, as on the keyboard: Alt+1 gives 120, Alt+9 gives 128,
      // Alt+0 gives 129.
      key(0, sym == '0' ? 129 : 120 + (sym - '1'));
    }
    m.typedAlso += sym;
    // Both cases are noted, as Shift or Caps Lock may decide which one the text input brings: "aA"
    // for a. A digit or sign is simply noted twice.
    m.typedAlso += static_cast<char>(letter ? sym - 32 : sym);
    return m;
  }
  // A key that types: the layout's character, with the scan code of the key's position.
  if (scan == 0) return m;
  // Without a character the key only announces that text will follow; no pair is made, so the
  // character is not entered twice.
  if (!k.typed) {
    m.typesText = true;
    return m;
  }
  const std::string codes = utf8ToCp437(*k.typed);
  // A pair is made only when the text converts to exactly one code; the code comes from the
  // layout, the scan code from the position.
  if (codes.size() == 1) key(static_cast<std::uint8_t>(codes[0]), scan);  // else a dead key
  return m;
}

}  // namespace

KeyMeaning meaningOf(const KeyDown& k) {
  KeyMeaning m;
  m.command = hostCommand(k);
  // Replaces the whole meaning, which is harmless to the command because pcKeys leaves it at none.
  if (m.command == HostCommand::none) m = pcKeys(k);
  // Repeats lose their keys but keep typesText and typedAlso as the press set them.
  if (k.repeat) {
    // Held, the volume goes on changing; the sound switch does not flicker.
    m.keys.clear();
    if (m.command != HostCommand::volumeUp && m.command != HostCommand::volumeDown)
      m.command = HostCommand::none;
  }
  return m;
}

char usCharacter(Position p) {
  if (within(p, P::a, P::z)) return static_cast<char>('a' + offset(p, P::a));
  if (within(p, P::digit1, P::digit9)) return static_cast<char>('1' + offset(p, P::digit1));
  // Zero stands after 9 in the enum, so it cannot be reached by counting up from '1'.
  if (p == P::digit0) return '0';
  if (within(p, P::space, P::slash))
    return punctuation[static_cast<std::size_t>(offset(p, P::space))];
  return 0;
}

std::uint8_t scanCode(Position p) {
  // Zero from usCharacter means the key types nothing in the main block, and the search goes on
  // through the tables.
  if (const char c = usCharacter(p)) return scanOfCharacter(static_cast<std::uint8_t>(c));
  if (within(p, P::f1, P::f10)) return static_cast<std::uint8_t>(59 + offset(p, P::f1));
  for (const KeypadKey& k : keypad) {
    // Keypad keys share the scan codes of their grey keys, keypad 7 giving Home's 71; 5 has none
    // to share and gets its own.
    if (k.position == p) return p == P::keypad5 ? 76 : k.navigation.scan;
  }
  for (const NavigationKey& k : navigation) {
    if (k.position == p) return k.key.scan;
  }
  for (const OperatorKey& k : operators) {
    if (k.position == p) return k.scan;
  }
  switch (p) {
    case P::enter:
    case P::keypadEnter:
      return enter.scan;
    case P::escape:
      return escape.scan;
    case P::backspace:
      return backspace.scan;
    case P::tab:
      return tab.scan;
    case P::intlBackslash:
      return 86;
    case P::f11:
      return 87;
    case P::f12:
      return 88;
    default:
      return 0;
  }
}

std::optional<Key> controllerKey(ControllerButton button) {
  switch (button) {
    case ControllerButton::up:
      return up;
    case ControllerButton::down:
      return down;
    case ControllerButton::left:
      return left;
    case ControllerButton::right:
      return right;
    case ControllerButton::a:
    case ControllerButton::start:
      return enter;
    case ControllerButton::b:
      return backspace;
    case ControllerButton::other:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace machine::pc
