// The size of the window's pixels as the window system has them. SDL's own idea of it can be
// wrong: on an X server without a window manager, SDL takes a request for full screen as
// done though the window keeps its size, and keeps the screen's size after going back.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

namespace hosts::sdl {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// What the X server says of the window; nothing on other window systems (SDL is right there).
std::optional<PixelSize> windowSystemSize(SDL_Window* window);

// Whether a window manager looks after the window (on X11, one that says so on the root
// window, as the desktop's standards ask); on other window systems there always is one.
bool windowManagerRuns(SDL_Window* window);

// The window's connection to the X server, which the window system's events arrive on.
struct WindowSystemConnection {
  int fd = -1;                  // -1 on other window systems
  std::function<void()> flush;  // sends the requests the X library holds back
};
WindowSystemConnection windowSystemConnection(SDL_Window* window);

}  // namespace hosts::sdl
