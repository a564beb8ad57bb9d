// The X library, as the window host reaches it: loaded at run time, as SDL loads it, and only
// for a window on X (the host does not link it).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace hosts::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's display connection and X window; nothing when the window is not on X.
struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
};
std::optional<XWindow> xWindowOf(SDL_Window* window);

// The X library's function `name`, or nullptr where the library or the function is missing.
void* xLibraryFunction(const char* name);
template <typename Function>
Function xFunction(const char* name) {
  return reinterpret_cast<Function>(xLibraryFunction(name));
}
#endif

}  // namespace hosts::sdl
