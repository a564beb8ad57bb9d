// The PC keyboard's rules, once for every host: from a key's position, the modifiers held and
// the character the player's layout gives it, to the pairs of character code and scan code the
// type-ahead buffer receives; the keys that the host keeps for itself; a game controller's
// buttons as keys.
//
// A host only names its key by position (SDL's scancode, the browser's KeyboardEvent.code) and
// says what its layout makes of it; everything the PC does with that is decided here:
// - keys that steer and edit by position on any layout: arrows, Home, End, PgUp, PgDn, Ins,
//   Del (Ctrl gives the grey keys' Ctrl codes), F1–F10 with Shift, Ctrl and Alt, Enter (both),
//   Backspace, Tab, Esc;
// - the numeric keypad: its digits when it types them (Num Lock on, or Shift with it off), the
//   arrow and page keys otherwise; its operators type their sign;
// - Ctrl+letter control codes and Alt+letter, Alt+digit extended keys, by the layout's letters;
// - Ctrl+Pause (or Ctrl+ScrollLock) as the break key;
// - a key that types: the layout's character in code page 437 with the scan code of the key's
//   position, when the host knows the character with the key; otherwise the host's text input
//   brings it (`typesText`);
// - the host's own keys, which never reach the game: Alt+Enter and F11 (full screen),
//   PrintScreen and F12 (a screenshot), Alt+Up and Alt+Down (the volume), Alt+End (the sound
//   on and off). On the PC, Alt with a grey arrow or End gives the game nothing it reads; Alt+M
//   would not do for the sound, since its scan code 50 steers the snake down.
// - a held key's own repeats by the host give no keys (the PC's rate is the clock's business)
//   and only the volume keys go on while held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"

namespace machine::pc {

// Where a key sits on the PC/AT's enhanced keyboard, whatever the host calls it.
enum class Position : std::uint8_t {
  none,
  // The main block's keys that type, named by their character on the US layout.
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  digit1,
  digit2,
  digit3,
  digit4,
  digit5,
  digit6,
  digit7,
  digit8,
  digit9,
  digit0,
  space,
  minus,
  equals,
  leftBracket,
  rightBracket,
  backslash,
  semicolon,
  apostrophe,
  grave,
  comma,
  period,
  slash,
  intlBackslash,  // the 102nd key, between the left Shift and Z
  enter,
  backspace,
  tab,
  escape,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  keypad0,
  keypad1,
  keypad2,
  keypad3,
  keypad4,
  keypad5,
  keypad6,
  keypad7,
  keypad8,
  keypad9,
  keypadPeriod,
  keypadEnter,
  keypadPlus,
  keypadMinus,
  keypadMultiply,
  keypadDivide,
  pause,
  scrollLock,
  printScreen,
};

// The modifiers held, as bits.
inline constexpr unsigned shiftHeld = 1, ctrlHeld = 2, altHeld = 4;
// The Alt that types characters (AltGr, the right Alt of most layouts): it makes no extended
// keys. Set with altHeld when that is the only Alt down.
inline constexpr unsigned altGraphHeld = 8;

// What a key asks of the host instead of the game.
enum class HostCommand { none, toggleFullscreen, screenshot, volumeUp, volumeDown, toggleMute };

// A key going down, as the host saw it.
struct KeyDown {
  Position position = Position::none;
  unsigned modifiers = 0;
  // The layout's character for the key in lower case ASCII, 0 for none: Ctrl and Alt
  // combinations follow the layout's letters, digits and - = [ \ ].
  char symbol = 0;
  // Whether the keypad types its digits now (Num Lock on, or Shift with it off).
  bool keypadTypes = false;
  // The character the layout types with this key (UTF-8), when the host knows it along with
  // the key; nothing when it comes afterwards through the host's text input.
  std::optional<std::string_view> typed;
  // The host repeats the key because it is held.
  bool repeat = false;
};

// What a key going down means.
struct KeyMeaning {
  std::vector<Key> keys;  // for the type-ahead buffer, in order
  HostCommand command = HostCommand::none;
  // The key types, and its character comes with the host's text input after it.
  bool typesText = false;
  // Characters (code page 437) the host's text input will type too for a key already handled
  // here (a keypad digit, an Alt+letter): not to be typed twice when they come.
  std::string typedAlso;
};

KeyMeaning meaningOf(const KeyDown& key);

// The set-1 scan code of a key by its position, 0 for keys that have none of their own.
std::uint8_t scanCode(Position position);

// The character a typing key of the main block gives on the US layout, 0 for other keys.
char usCharacter(Position position);

// A game controller's buttons (the direction pad, A, B, Start) as the keys they stand for.
enum class ControllerButton { up, down, left, right, a, b, start, other };
std::optional<Key> controllerKey(ControllerButton button);

}  // namespace machine::pc
