// The window's X input method, opened once the first picture is shown instead of during SDL's
// video start: opening it reads the whole compose table of the player's locale (thousands of
// dead-key and compose sequences), the largest part of that start, which the first picture
// does not need.
//
// Checklist of what it implements:
// - while SDL's video starts (`Deferral`), XMODIFIERS names an input method no server offers,
//   so that SDL opens none and gives the keys' own characters (its text without an input
//   method); nothing is deferred when the player's input method is one SDL reaches over
//   D-Bus (video_start.h: inputMethodMayWait), nor off X11;
// - the event filter that takes the X events is set then too, while SDL's queue is empty
//   (setting one empties the queue: a key pressed as the window shows would be lost);
// - `open` opens the input method SDL would have opened (the player's locale, XMODIFIERS, the
//   compose table or ~/.XCompose) on the window and follows the window's keyboard focus; no
//   input method to be had (its server absent) leaves the keys' own characters, as SDL would;
// - what it composes (a dead key and a letter), and what the keys' own characters cannot say
//   (a Greek layout's letters), comes to the game as SDL's text input, after SDL's own event
//   of the key, as SDL orders them (the character is paired with its key, and a held key
//   repeats it); a key whose character SDL gave already gives nothing more, so nothing is
//   typed twice; none while text input is stopped;
// - an input method server that goes away takes its input method with it: the window goes on
//   with the keys' own characters;
// - closed before the window is.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "hosts/sdl/video_start.h"

namespace hosts::sdl {

class InputMethod {
 public:
  InputMethod() = default;
  ~InputMethod() { close(); }
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // Held while SDL's video starts: SDL opens no input method then, when it may wait.
  class Deferral {
   public:
    explicit Deferral(InputMethod& method);
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;

   private:
    std::optional<ScopedVariable> modifiers_;
  };

  // Opens the input method SDL's start left for later on `window`, if there is one to open.
  void open(SDL_Window* window);
  void close();

 private:
  static int filter(void* self, SDL_Event* event);
  void onKeyPress(void* xkeyEvent);
  void sendText();
  void forget();
  bool deferred_ = false;
  bool filtering_ = false;
  SDL_Window* window_ = nullptr;
  unsigned long xwindow_ = 0;
  void* display_ = nullptr;  // Display*
  void* method_ = nullptr;   // XIM
  void* context_ = nullptr;  // XIC
  std::string typed_;        // the text of the key SDL is handling, to follow its event
};

}  // namespace hosts::sdl
