// The floor of a first picture: a bare SDL2 program that opens a window of the game's size
// and shows one black picture on its surface, as the game does without a graphics
// processor. It asks SDL for what the game asks (the same hints before the video starts,
// the same window flags), so that only the game's own work lies between the two. It prints
// the monotonic clock's reading once that picture is handed over, for scripts/bench.sh to
// set beside the game's own.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
  // The window's own pixels, not a renderer behind them (a software OpenGL without a
  // graphics processor), as the game shows them then.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game leaves the screen saver alone, names itself and asks for X11 by name when
  // there is an X display.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "DURLO");
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                        720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  const auto shown = std::chrono::steady_clock::now().time_since_epoch();
  std::printf(
      "first picture at %lld ns\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
