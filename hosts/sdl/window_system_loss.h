// Losing the window system while the game runs: the X server gone (what a logout with the
// game open does). Xlib ends the process then, from inside whatever call met the loss, and
// neither it nor SDL can be used again; the records of the run would be lost with it. Instead
// the run is ended there as the player's close ends it: the records are kept, the run's files
// finished, and the process ends with the close's status. (SDL turns a lost Wayland
// connection into the close of the window itself.)
#pragma once

#include <SDL.h>

#include <functional>

namespace hosts::sdl {

// From now on, losing the X connection of `window` is told in one line, then `endRun` ends
// the run where it stands and the process ends with the status it returns. Nothing happens on
// other window systems.
void endRunOnWindowSystemLoss(SDL_Window* window, std::function<int()> endRun);

}  // namespace hosts::sdl
