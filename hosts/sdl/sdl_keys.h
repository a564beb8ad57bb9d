// The keyboard and game controller of the window, as the PC keyboard.
//
// The PC keyboard's rules (machine/pc_keyboard.h) decide what every key means; this host only
// names SDL's keys by their place on the PC keyboard and keeps its own bookkeeping:
// - typed characters come from the system's text input, UTF-8 turned into code page 437 (é on
//   a French layout becomes 130), each paired with the scan code of its key; characters the
//   code page lacks are dropped;
// - the text the system also types for a key already handled (a keypad digit, an Alt+letter)
//   is dropped when it comes;
// - the system's repeats of a held key give nothing (the clock repeats it at the PC's rate:
//   hosts/key_repeat.h), nor does the text they type;
// - game controllers plugged in or out are followed; their buttons are keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "machine/key.h"
#include "machine/pc_keyboard.h"

namespace hosts::sdl {

struct Translation {
  std::vector<machine::Key> keys;  // for the type-ahead buffer, in order
  machine::pc::HostCommand command = machine::pc::HostCommand::none;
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

}  // namespace hosts::sdl
