// The page's keyboard and gamepad as the PC keyboard, the way the window reads its own.
//
// The PC keyboard's rules (machine/pc_keyboard.h) decide what every key means; the page hands
// over the event's fields as they are (nothing here knows the browser), and this host only
// names the browser's keys by their place on the PC keyboard:
// - a key by its position (KeyboardEvent.code), with the character the layout gives it
//   (KeyboardEvent.key), which also tells whether the keypad types its digits;
// - typed text that comes without a key (an input method, an on-screen keyboard, a dead key
//   followed by a letter): each character in code page 437 with the scan code of the US key
//   that types it; characters the code page lacks are dropped;
// - a gamepad of the standard mapping, by its button numbers.
// The host's own keys give the game nothing: the volume keys (Alt+Up, Alt+Down, Alt+End) come
// back as the command the PC keyboard's rules give, which the page carries out; full screen
// and screenshots (F11, Alt+Enter, PrintScreen, F12) the page's script keeps for itself, since
// the browser acts on them within the key's own event.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/key.h"
#include "machine/pc_keyboard.h"

namespace hosts::web {

// Modifier bits of a key event as the page reports them: the PC keyboard's own.
using machine::pc::altGraphHeld;
using machine::pc::altHeld;
using machine::pc::ctrlHeld;
using machine::pc::shiftHeld;

struct PageKeyDown {
  std::string_view code;  // KeyboardEvent.code: the key's position
  std::string_view key;   // KeyboardEvent.key: what the layout makes of it
  unsigned modifiers = 0;
  bool repeat = false;  // the browser repeats the key because it is held
};

// What one key press means: its keys for the type-ahead buffer in order, or a command of the
// host's own.
machine::pc::KeyMeaning keyDownMeaning(const PageKeyDown& event);
// The keys of text typed without a key press.
std::vector<machine::Key> typedTextKeys(std::string_view utf8);
// The key of a gamepad button of the standard mapping, if it stands for one.
std::vector<machine::Key> gamepadButtonKeys(int button);

}  // namespace hosts::web
