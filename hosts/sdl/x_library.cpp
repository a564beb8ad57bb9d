/*
 * Takes X handles from SDL's window information and finds libX11 functions by name.
 */
#include "hosts/sdl/x_library.h"

namespace hosts::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<XWindow> xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindow{info.info.x11.display, info.info.x11.window};
}

void* xLibraryFunction(const char* name) {
  // Loaded at the first call and kept, so functions handed out stay valid.
  static void* const library = SDL_LoadObject("libX11.so.6");
  return library ? SDL_LoadFunction(library, name) : nullptr;
}
#endif

}  // namespace hosts::sdl
