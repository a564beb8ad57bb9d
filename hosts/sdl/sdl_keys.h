// The keyboard and game controller of the window, as the PC keyboard.
//
// Checklist of what it implements:
// - keys that steer and edit by position on any layout: arrows, Home, End, PgUp, PgDn, Ins,
//   Del, F1–F10 (with Shift, Ctrl and Alt), Enter (both), Backspace, Tab, Esc;
// - the numeric keypad: digits with Num Lock on, the arrow and page keys with it off (Shift
//   swaps the two, as on the PC);
// - typed characters from the system's text input, UTF-8 turned into code page 437 (é on a
//   French layout becomes 130), each paired with the scan code of its key; characters the
//   code page lacks are dropped;
// - Ctrl+letter control codes, Alt+letter and Alt+digit extended keys;
// - Ctrl+Pause (or Ctrl+ScrollLock) as the break key;
// - the system's repeats of a held key give nothing (the clock repeats it at the PC's rate:
//   machine/key_repeat.h), nor does the text they type;
// - Alt+Enter and F11 toggle full screen, PrintScreen and F12 take a screenshot, Alt+Up and
//   Alt+Down turn the volume up and down, Alt+End turns the sound off and on: none reaches the
//   game. (On the PC, Alt with a grey arrow or End gives the game nothing it reads; Alt+M
//   would not do for the sound, since its scan code 50 steers the snake down.)
// - a game controller: its direction pad gives the arrows, A and Start Enter, B Backspace.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "machine/host.h"

namespace hosts::sdl {

enum class WindowCommand { none, toggleFullscreen, screenshot, volumeUp, volumeDown, toggleMute };

struct Translation {
  std::vector<machine::Key> keys;  // for the type-ahead buffer, in order
  WindowCommand command = WindowCommand::none;
  bool typesText = false;  // a key pressed whose character comes with the text input after it
};

class SdlKeys {
 public:
  SdlKeys() = default;
  ~SdlKeys();
  SdlKeys(const SdlKeys&) = delete;
  SdlKeys& operator=(const SdlKeys&) = delete;

  // Starts the game controller service when there is one (after the first picture: the
  // window need not wait for it).
  void startControllers();

  // What one event means: keys for the game, or a command for the window.
  Translation translate(const SDL_Event& event);

 private:
  Translation keyDown(const SDL_KeyboardEvent& key);
  Translation textInput(const SDL_TextInputEvent& text);
  Translation controllerButton(const SDL_ControllerButtonEvent& button);
  // Text that the system will also type for a key already handled (a keypad digit, an
  // Alt+letter) is dropped when it comes; pending entries expire after a short while.
  struct Pending {
    std::uint8_t value;
    std::uint32_t timestamp;
  };
  void expire(std::deque<Pending>& queue, std::uint32_t now);
  std::deque<Pending> swallow_;              // characters not to type twice
  std::optional<Pending> lastTextKey_;       // scan code of the last key whose text is to come
  std::optional<std::uint32_t> repeatText_;  // when the system repeated a key that types
  std::vector<SDL_GameController*> controllers_;
  bool controllersStarted_ = false;
};

// The set-1 scan code of a key by its position, 0 for keys the PC keyboard lacks.
std::uint8_t pcScanCode(SDL_Scancode scancode);

}  // namespace hosts::sdl
