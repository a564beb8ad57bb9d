// The floor of the window's CPU: a small SDL2 program that shows what the game's window
// shows and nothing else, for bench/window_cpu.sh to measure beside the game in the same run.
// It opens a window as the game does without a graphics processor (the same hints, flags
// and size, its own pixels without a renderer), and keeps a 320 × 200 picture of four
// colours in it, sharply scaled as the game scales it (enlarged by whole factors, then
// filtered linearly to its 4:3 area), sending only the rows that changed:
//   - game: a picture at the pace of a game's ticks, each changing the four cells that a
//     snake's move changes (head, the old head's corner, tail and the cell it left), and one
//     digit of a clock each second;
//   - clock: a menu that waits, a clock's digit redrawn each second (two wake-ups a second:
//     its own, and the answer of the X server to the picture).
// It sleeps on SDL's event queue between pictures and ends when the window is closed.
//
//     durlo_limit_window game|clock
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/pace.h"
#include "machine/time.h"

namespace {

constexpr int pictureWidth = 320, pictureHeight = 200;
using Picture = std::vector<std::uint8_t>;  // one colour number a pixel

// One output pixel of an axis: between source pixels a and b, b weighing w/256.
struct Tap {
  int a, b, w;
};

// The source enlarged by the largest whole factor that fits, sampled linearly.
std::vector<Tap> taps(int source, int output) {
  const int factor = std::max(1, output / source);
  std::vector<Tap> out;
  for (int x = 0; x < output; ++x) {
    const double u = std::max(0.0, (x + 0.5) * source * factor / output - 0.5);
    const int i0 = static_cast<int>(u), i1 = std::min(i0 + 1, source * factor - 1);
    out.push_back({i0 / factor, i1 / factor, static_cast<int>(std::lround((u - i0) * 256))});
  }
  return out;
}

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
  if (w == 0 || a == b) return a;
  const auto v = static_cast<std::uint32_t>(w);
  return ((((a & 0xFF00FFu) * (256 - v) + (b & 0xFF00FFu) * v) >> 8) & 0xFF00FFu) |
         ((((a & 0x00FF00u) * (256 - v) + (b & 0x00FF00u) * v) >> 8) & 0x00FF00u);
}

class Window {
 public:
  Window() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "DURLO");
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("DURLO limit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                               720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  ~Window() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  bool open() const { return window_ != nullptr; }

  // Shows the rows of `picture` that differ from the last one shown (all of them the first
  // time, or after the window lost its pixels).
  void show(const Picture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (surface->w != width_ || surface->h != height_) {
      width_ = surface->w;
      height_ = surface->h;
      const int shownH = std::min(height_, width_ * 3 / 4), shownW = shownH * 4 / 3;
      left_ = (width_ - shownW) / 2;
      top_ = (height_ - shownH) / 2;
      columns_ = taps(pictureWidth, shownW);
      rows_ = taps(pictureHeight, shownH);
      SDL_FillRect(surface, nullptr, 0);
      shown_.clear();
    }
    const std::uint32_t colours[4] = {SDL_MapRGB(surface->format, 0, 0, 0),
                                      SDL_MapRGB(surface->format, 0x55, 0xFF, 0x55),
                                      SDL_MapRGB(surface->format, 0xFF, 0x55, 0x55),
                                      SDL_MapRGB(surface->format, 0xFF, 0xFF, 0x55)};
    // The span of columns that changed in each picture row (none: first > last).
    const bool all = shown_.empty();
    int first[pictureHeight], last[pictureHeight];
    for (int row = 0; row < pictureHeight; ++row) {
      const std::uint8_t* now = &picture[static_cast<std::size_t>(row) * pictureWidth];
      const std::uint8_t* was =
          all ? nullptr : &shown_[static_cast<std::size_t>(row) * pictureWidth];
      first[row] = 0;
      last[row] = pictureWidth - 1;
      if (all) continue;
      while (first[row] < pictureWidth && now[first[row]] == was[first[row]]) ++first[row];
      while (last[row] >= first[row] && now[last[row]] == was[last[row]]) --last[row];
    }
    // Only the window's pixels whose picture pixels changed are worked out again; whole rows
    // are sent.
    std::vector<SDL_Rect> rects;
    for (int y = 0; y < static_cast<int>(rows_.size()); ++y) {
      const Tap& t = rows_[static_cast<std::size_t>(y)];
      const int from = std::min(first[t.a], first[t.b]), to = std::max(last[t.a], last[t.b]);
      if (from > to) continue;
      const auto x0 = std::partition_point(columns_.begin(), columns_.end(),
                                           [&](const Tap& c) { return c.b < from; });
      const auto x1 =
          std::partition_point(x0, columns_.end(), [&](const Tap& c) { return c.a <= to; });
      const std::uint8_t* upper = &picture[static_cast<std::size_t>(t.a) * pictureWidth];
      const std::uint8_t* lower = &picture[static_cast<std::size_t>(t.b) * pictureWidth];
      auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                    (top_ + y) * surface->pitch) +
                   left_ + (x0 - columns_.begin());
      for (auto c = x0; c != x1; ++c, ++line) {
        *line = blend(blend(colours[upper[c->a] & 3], colours[upper[c->b] & 3], c->w),
                      blend(colours[lower[c->a] & 3], colours[lower[c->b] & 3], c->w), t.w);
      }
      if (!rects.empty() && rects.back().y + rects.back().h == top_ + y) {
        ++rects.back().h;
      } else {
        rects.push_back({0, top_ + y, width_, 1});
      }
    }
    shown_ = picture;
    if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  }
  // The window lost its pixels: drawn whole at the next picture.
  void lost() { width_ = 0; }

 private:
  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
  std::vector<Tap> columns_, rows_;
  Picture shown_;
};

// Fills the 8 × 6 cell (i, j) of the play field with a pattern of colour `colour`.
void fillCell(Picture& picture, int i, int j, int colour) {
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int px = 4 + 8 * i + x, py = 4 + 6 * j + y;
      picture[static_cast<std::size_t>(py * pictureWidth + px)] =
          static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : colour);
    }
  }
}

// Draws digit `d` as an 8 × 8 text cell in the clock's place on row 24.
void drawDigit(Picture& picture, int column, int d) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = ((d * 37 + x * 5 + y * 3) % 7) < 3 && x > 0 && y > 0;
      picture[static_cast<std::size_t>((23 * 8 + y) * pictureWidth + column * 8 + x)] = on ? 3 : 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 2 ? argv[1] : "";
  if (mode != "game" && mode != "clock") {
    std::fprintf(stderr, "usage: durlo_limit_window game|clock\n");
    return 2;
  }
  Window window;
  if (!window.open()) {
    std::fprintf(stderr, "durlo_limit_window: %s\n", SDL_GetError());
    return 1;
  }
  using namespace std::chrono;
  const bool game = mode == "game";
  const nanoseconds period =
      game ? nanoseconds(static_cast<long long>(
                 machine::toMilliseconds(game::tickPause(1, game::shippedSpeedFactor)) * 1e6))
           : nanoseconds(1'000'000'000);
  Picture picture(pictureWidth * pictureHeight, 0);
  // The snake's square: four cells, the head going round them.
  constexpr int square[4][2] = {{19, 13}, {20, 13}, {20, 14}, {19, 14}};
  long long count = 0;
  auto next = steady_clock::now();
  for (;;) {
    if (game) {
      for (int k = 0; k < 4; ++k) {
        fillCell(picture, square[(count + k) % 4][0], square[(count + k) % 4][1], 1 + (k % 3));
      }
    }
    if (!game || count % 9 == 0) drawDigit(picture, 37, static_cast<int>(count % 10));
    window.show(picture);
    ++count;
    next += period;
    for (auto now = steady_clock::now(); now < next; now = steady_clock::now()) {
      const auto left = duration_cast<milliseconds>(next - now + milliseconds(1) - nanoseconds(1));
      SDL_Event event;
      if (!SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) continue;
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        window.lost();
      }
    }
  }
}
