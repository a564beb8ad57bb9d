#include "hosts/sdl/sdl_drawable.h"

#include <SDL_syswm.h>

namespace hosts::sdl {

// The X server's geometry of the window. SDL loads the X library at run time, and so does
// this: the game needs it only when it runs on X.
std::optional<PixelSize> windowSystemSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  using GetGeometry = Status (*)(::Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                                 unsigned*, unsigned*);
  static void* const library = SDL_LoadObject("libX11.so.6");
  static const auto getGeometry =
      library ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(library, "XGetGeometry")) : nullptr;
  if (!getGeometry) return std::nullopt;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                   &border, &depth)) {
    return std::nullopt;
  }
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace hosts::sdl
