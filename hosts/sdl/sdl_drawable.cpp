/*
 * Puts questions about an SDL window straight to the X server instead of to SDL. Each function
 * gets the display and window from xWindowOf and its Xlib calls by name from xFunction, and either
 * may come back empty. The answer is then a fallback: no size, a window manager taken as present,
 * or a connection with fd -1, on which SdlClock waits through SDL instead. Builds without SDL's
 * X11 driver give the same fallbacks.
 */
#include "hosts/sdl/sdl_drawable.h"

#include "hosts/sdl/x_library.h"

namespace hosts::sdl {

// The X server's geometry of the window.
std::optional<PixelSize> windowSystemSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const std::optional<XWindow> x11 = xWindowOf(window);
  if (!x11) return std::nullopt;
  using GetGeometry = Status (*)(::Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                                 unsigned*, unsigned*);
  // Looked up on the first call only; a failed lookup is kept too.
  static const auto getGeometry = xFunction<GetGeometry>("XGetGeometry");
  if (!getGeometry) return std::nullopt;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // Zero means the request failed, and the sizes are then not to be used.
  if (!getGeometry(x11->display, x11->window, &root, &x, &y, &width, &height, &border, &depth)) {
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
  const std::optional<XWindow> x11 = xWindowOf(window);
  if (!x11) return true;
  using InternAtom = Atom (*)(::Display*, const char*, Bool);
  using RootWindow = ::Window (*)(::Display*);
  using GetProperty = int (*)(::Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  static const auto internAtom = xFunction<InternAtom>("XInternAtom");
  static const auto rootWindow = xFunction<RootWindow>("XDefaultRootWindow");
  static const auto getProperty = xFunction<GetProperty>("XGetWindowProperty");
  static const auto free = xFunction<Free>("XFree");
  if (!internAtom || !rootWindow || !getProperty || !free) return true;
  ::Display* display = x11->display;
  // False creates the atom if no client has yet, so the query below gets a valid one.
  const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // A property that is not set still returns Success, with zero items, hence both tests below.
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
  const std::optional<XWindow> x11 = xWindowOf(window);
  if (!x11) return {};
  using OfDisplay = int (*)(::Display*);
  const auto number = xFunction<OfDisplay>("XConnectionNumber");
  const auto flush = xFunction<OfDisplay>("XFlush");
  if (!number || !flush) return {};
  ::Display* display = x11->display;
  // The lambda copies both pointers, so it outlives this call but must not run once the display is
  // closed.
  return {number(display), [flush, display] { flush(display); }};
#else
  (void)window;
  return {};
#endif
}

}  // namespace hosts::sdl
