#include "hosts/sdl/window_system_loss.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "hosts/sdl/x_library.h"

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

void endRunOnWindowSystemLoss(SDL_Window* window, std::function<int()> endRun) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!xWindowOf(window)) return;
  using Handler = int (*)(::Display*);
  using SetHandler = Handler (*)(Handler);
  const auto setHandler = xFunction<SetHandler>("XSetIOErrorHandler");
  if (!setHandler) return;
  endTheRun = std::move(endRun);
  setHandler(&onLostConnection);
#else
  (void)window;
  (void)endRun;
#endif
}

}  // namespace hosts::sdl
