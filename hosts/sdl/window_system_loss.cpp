#include "hosts/sdl/window_system_loss.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hosts::sdl {
namespace {

std::function<int()> endTheRun;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's word of the loss, on any of the connections SDL holds. Nothing of the window system
// may be asked any more: the run ends here, without returning to Xlib (which would end the
// process with status 1) or to SDL.
int onLostConnection(::Display*) {
  std::fprintf(stderr, "durlo: the connection to the X server was lost; the game ends\n");
  const int status = endTheRun ? std::exchange(endTheRun, nullptr)() : 0;
  std::fflush(nullptr);
  std::_Exit(status);
}
#endif

}  // namespace

// The X library is loaded at run time, as SDL loads it, and only when the window is on X.
void endRunOnWindowSystemLoss(SDL_Window* window, std::function<int()> endRun) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  using Handler = int (*)(::Display*);
  using SetHandler = Handler (*)(Handler);
  static void* const library = SDL_LoadObject("libX11.so.6");
  const auto setHandler =
      library ? reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"))
              : nullptr;
  if (!setHandler) return;
  endTheRun = std::move(endRun);
  setHandler(&onLostConnection);
#else
  (void)window;
  (void)endRun;
#endif
}

}  // namespace hosts::sdl
