// The page's keyboard and gamepad as the PC keyboard, the way the window reads its own.
//
// Checklist of what it implements:
// - keys that steer and edit by position on any layout (KeyboardEvent.code): arrows, Home,
//   End, PgUp, PgDn, Ins, Del, F1–F10 (with Shift, Ctrl and Alt), Enter (both), Backspace,
//   Tab, Esc;
// - the numeric keypad: digits when the browser types digits for it (Num Lock on, or Shift
//   with it off), the arrow and page keys otherwise;
// - a key that types: the character the layout gives (KeyboardEvent.key) in code page 437,
//   paired with the scan code of the key's position;
// - typed text that comes without a key (an input method, an on-screen keyboard, a dead key
//   followed by a letter): each character in code page 437 with the scan code of the US key
//   that types it; characters the code page lacks are dropped;
// - Ctrl+letter control codes, Alt+letter and Alt+digit extended keys;
// - Ctrl+Pause (or Ctrl+ScrollLock) as the break key;
// - F11, Alt+Enter, PrintScreen and F12 belong to the page and never reach the game;
// - a gamepad of the standard mapping: its direction pad gives the arrows, A and Start Enter,
//   B Backspace.
// Nothing here knows the browser: the page hands over the event's fields as they are.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/host.h"

namespace hosts::web {

// Modifier bits of a key event as the page reports them.
inline constexpr unsigned shiftHeld = 1, ctrlHeld = 2, altHeld = 4, altGraphHeld = 8;

struct PageKeyDown {
  std::string_view code;  // KeyboardEvent.code: the key's position
  std::string_view key;   // KeyboardEvent.key: what the layout makes of it
  unsigned modifiers = 0;
};

// The keys of one key press, for the type-ahead buffer in order.
std::vector<machine::Key> keyDownKeys(const PageKeyDown& event);
// The keys of text typed without a key press.
std::vector<machine::Key> typedTextKeys(std::string_view utf8);
// The key of a gamepad button of the standard mapping, if it stands for one.
std::vector<machine::Key> gamepadButtonKeys(int button);

// The set-1 scan code of a key by its position, 0 for keys the PC keyboard lacks.
std::uint8_t pcScanCode(std::string_view code);

}  // namespace hosts::web
