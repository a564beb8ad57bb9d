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

// Asks the X server for the root window's _NET_SUPPORTING_WM_CHECK, which a window manager
// sets while it runs.
bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  using InternAtom = Atom (*)(::Display*, const char*, Bool);
  using RootWindow = ::Window (*)(::Display*);
  using GetProperty = int (*)(::Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  static void* const library = SDL_LoadObject("libX11.so.6");
  if (!library) return true;
  static const auto internAtom =
      reinterpret_cast<InternAtom>(SDL_LoadFunction(library, "XInternAtom"));
  static const auto rootWindow =
      reinterpret_cast<RootWindow>(SDL_LoadFunction(library, "XDefaultRootWindow"));
  static const auto getProperty =
      reinterpret_cast<GetProperty>(SDL_LoadFunction(library, "XGetWindowProperty"));
  static const auto free = reinterpret_cast<Free>(SDL_LoadFunction(library, "XFree"));
  if (!internAtom || !rootWindow || !getProperty || !free) return true;
  ::Display* display = info.info.x11.display;
  const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const int status = getProperty(display, rootWindow(display), check, 0, 1, False, AnyPropertyType,
                                 &type, &format, &items, &left, &data);
  if (data) free(data);
  return status == Success && items > 0;
#else
  (void)window;
  return true;
#endif
}

WindowSystemConnection windowSystemConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  using OfDisplay = int (*)(::Display*);
  static void* const library = SDL_LoadObject("libX11.so.6");
  if (!library) return {};
  const auto number = reinterpret_cast<OfDisplay>(SDL_LoadFunction(library, "XConnectionNumber"));
  const auto flush = reinterpret_cast<OfDisplay>(SDL_LoadFunction(library, "XFlush"));
  if (!number || !flush) return {};
  ::Display* display = info.info.x11.display;
  return {number(display), [flush, display] { flush(display); }};
#else
  (void)window;
  return {};
#endif
}

}  // namespace hosts::sdl
