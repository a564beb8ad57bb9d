// The X floor of a first picture: a bare Xlib program that opens a window of the game's size,
// waits until it is mapped and sends one black picture of its pixels, as a window without a
// graphics processor shows the game. No toolkit, no input method, no extension: what any
// program pays the X server for a first picture. It prints the monotonic clock's reading once
// the server has taken that picture, for scripts/bench.sh to set beside the game's own and the
// bare SDL2 window's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main() {
  constexpr unsigned width = 960, height = 720;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bare_xlib: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                          BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "bare");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }
  // The picture as the client's own pixels, in the screen's 32-bit layout.
  const int depth = DefaultDepth(display, screen);
  auto* pixels = static_cast<char*>(std::calloc(width * height, 4));
  XImage* image =
      pixels ? XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth),
                            ZPixmap, 0, pixels, width, height, 32, 0)
             : nullptr;
  if (!image) {
    std::fprintf(stderr, "bare_xlib: no image of %ux%u pixels\n", width, height);
    return 1;
  }
  XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, width, height);
  XSync(display, False);
  const auto shown = std::chrono::steady_clock::now().time_since_epoch();
  std::printf(
      "first picture at %lld ns\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
  XDestroyImage(image);  // frees the pixels too
  XCloseDisplay(display);
  return 0;
}
