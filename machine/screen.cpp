#include "machine/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "machine/failure.h"

namespace machine {

namespace {

constexpr int maxX = Screen::width - 1;
constexpr int maxY = Screen::height - 1;

// The machine's numbers are 16-bit: coordinates and radii beyond that range cannot come from
// the game, and keeping to it bounds the work of a slanting line or an ellipse.
constexpr int coordinateLimit = 32767;

int limitCoordinate(int v) {
  return std::clamp(v, -coordinateLimit - 1, coordinateLimit);
}

// The two bits a pixel holds.
std::uint8_t colourBits(int colour) {
  return static_cast<std::uint8_t>(colour & 3);
}

// Colours of the Color Graphics Adapter's sixteen colour numbers, for the background.
constexpr std::array<Rgb, 16> cgaColours{{{0, 0, 0},
                                          {0, 0, 170},
                                          {0, 170, 0},
                                          {0, 170, 170},
                                          {170, 0, 0},
                                          {170, 0, 170},
                                          {170, 85, 0},
                                          {170, 170, 170},
                                          {85, 85, 85},
                                          {85, 85, 255},
                                          {85, 255, 85},
                                          {85, 255, 255},
                                          {255, 85, 85},
                                          {255, 85, 255},
                                          {255, 255, 85},
                                          {255, 255, 255}}};

// The four colour numbers of a byte of a sprite row, leftmost pixel (the two highest bits)
// first.
constexpr std::array<std::array<std::uint8_t, 4>, 256> spreadTable() {
  std::array<std::array<std::uint8_t, 4>, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    for (std::size_t i = 0; i < 4; ++i) {
      table[byte][i] = static_cast<std::uint8_t>((byte >> (6 - 2 * i)) & 3);
    }
  }
  return table;
}
constexpr auto spreadBytes = spreadTable();

// Eight bytes read from `bytes` as one word.
std::uint64_t word(const std::uint8_t* bytes) {
  std::uint64_t w = 0;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}

// Whether every pixel of a run already has the colour, looked at eight at a time.
bool allPixelsAre(const std::uint8_t* first, const std::uint8_t* end, std::uint8_t value) {
  const std::uint64_t eight = value * std::uint64_t{0x0101010101010101};
  for (; end - first >= 8; first += 8) {
    if (word(first) != eight) return false;
  }
  return std::all_of(first, end, [value](std::uint8_t p) { return p == value; });
}

// Palette 1 of the adapter at low intensity: cyan, magenta, light grey.
constexpr std::array<Rgb, 3> cgaPalette1{{{0, 170, 170}, {170, 0, 170}, {170, 170, 170}}};

}  // namespace

Screen::Screen() = default;

// The blank screen of a new picture.
void Screen::clear() {
  if (std::any_of(pixels_.begin(), pixels_.end(), [](std::uint8_t p) { return p != 0; })) {
    pixels_.fill(0);
    touch(0, maxY);
  }
}

// What the game reads to know what a cell holds.
int Screen::pixelColour(int x, int y) const {
  if (x < 0 || x > maxX || y < 0 || y > maxY) return -1;
  return pixels_[static_cast<std::size_t>(y * width + x)];
}

// One pixel of a drawing; drawings are clipped to the screen.
void Screen::setPixel(int x, int y, int colour) {
  if (x < 0 || x > maxX || y < 0 || y > maxY) return;
  std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y * width + x)];
  const std::uint8_t value = colourBits(colour);
  if (pixel != value) {
    pixel = value;
    touch(y, y);
  }
}

// A run of one row, both ends included, clipped to the screen.
void Screen::setRun(int y, int xa, int xb, int colour) {
  if (xa > xb) std::swap(xa, xb);
  if (y < 0 || y > maxY || xb < 0 || xa > maxX) return;
  xa = std::max(xa, 0);
  xb = std::min(xb, maxX);
  const std::uint8_t value = colourBits(colour);
  std::uint8_t* first = &pixels_[static_cast<std::size_t>(y * width + xa)];
  std::uint8_t* end = first + (xb - xa + 1);
  if (allPixelsAre(first, end, value)) return;
  std::fill(first, end, value);
  touch(y, y);
}

// A run of one column, both ends included, clipped to the screen.
void Screen::setColumn(int x, int ya, int yb, int colour) {
  if (ya > yb) std::swap(ya, yb);
  if (x < 0 || x > maxX || yb < 0 || ya > maxY) return;
  ya = std::max(ya, 0);
  yb = std::min(yb, maxY);
  const std::uint8_t value = colourBits(colour);
  bool changed = false;
  for (int y = ya; y <= yb; ++y) {
    std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y * width + x)];
    changed |= pixel != value;
    pixel = value;
  }
  if (changed) touch(ya, yb);
}

// The frames, brackets and gauges of the game are horizontal and vertical lines; a slanting
// line is drawn by Bresenham's steps.
void Screen::drawLine(int x1, int y1, int x2, int y2, int colour) {
  lastX_ = x2;
  lastY_ = y2;
  if (y1 == y2) {
    setRun(y1, x1, x2, colour);
    return;
  }
  if (x1 == x2) {
    setColumn(x1, y1, y2, colour);
    return;
  }
  x1 = limitCoordinate(x1);
  y1 = limitCoordinate(y1);
  x2 = limitCoordinate(x2);
  y2 = limitCoordinate(y2);
  if (std::max(x1, x2) < 0 || std::min(x1, x2) > maxX || std::max(y1, y2) < 0 ||
      std::min(y1, y2) > maxY) {
    return;
  }
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    setPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

// The next stroke of a chain of lines.
void Screen::drawLineTo(int x2, int y2, int colour) {
  drawLine(lastX_, lastY_, x2, y2, colour);
}

// A frame: the four edges, corners included.
void Screen::drawBox(int x1, int y1, int x2, int y2, int colour) {
  setRun(y1, x1, x2, colour);
  setRun(y2, x1, x2, colour);
  setColumn(x1, y1, y2, colour);
  setColumn(x2, y1, y2, colour);
}

// A filled rectangle (the title's touch-up boxes).
void Screen::fillBox(int x1, int y1, int x2, int y2, int colour) {
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, maxY); ++y) setRun(y, x1, x2, colour);
}

// The title's ellipse: radii from the radius and the aspect in 1/256, then the outline traced
// quadrant by quadrant so that neighbouring points always touch.
void Screen::drawEllipse(int centreX, int centreY, int radius, int colour, double aspect) {
  if (radius < 0) return;
  const std::int64_t r = std::min(radius, coordinateLimit);
  if (std::isnan(aspect)) aspect = 1;
  const auto n = static_cast<std::int64_t>(std::lround(std::clamp(aspect, 0.0, 32768.0) * 256));
  std::int64_t a = r, b = r;  // horizontal and vertical radius
  if (n < 256) {
    b = (r * n + 128) / 256;
  } else {
    a = (r * 256 + n / 2) / n;
  }
  const std::int64_t cx = centreX, cy = centreY;
  if (cx + a < 0 || cx - a > maxX || cy + b < 0 || cy - b > maxY) return;
  const auto plot = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && x <= maxX && y >= 0 && y <= maxY) {
      setPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  };
  // Walks the lower-left quarter from (−a, 0) to (0, b), mirrored into the other three, with
  // the error of the ellipse's equation b²x² + a²y² − a²b² kept in whole numbers.
  const std::int64_t aa = a * a, bb = b * b;
  std::int64_t x = -a, y = 0;
  std::int64_t error = x * (2 * bb + x) + bb;
  do {
    plot(cx - x, cy + y);
    plot(cx + x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    const std::int64_t twice = 2 * error;
    if (twice >= (2 * x + 1) * bb) {
      ++x;
      error += (2 * x + 1) * bb;
    }
    if (twice <= (2 * y + 1) * aa) {
      ++y;
      error += (2 * y + 1) * aa;
    }
  } while (x <= 0);
  // A very flat or narrow ellipse stops early: finish its tips.
  while (y++ < b) {
    plot(cx, cy + y);
    plot(cx, cy - y);
  }
}

namespace {

// The sprite's packed rows laid at `target`, four pixels at a time: each byte of a row is
// spread into the four colour numbers it holds and combined with four screen pixels as one
// 32-bit word; a row's last byte, when the width is not a multiple of four, goes pixel by
// pixel. Returns the bits of every pixel that changed.
[[gnu::noinline]] std::uint64_t layPacked(std::uint8_t* target, const Sprite& sprite,
                                          bool xorAction) {
  const int w = sprite.width(), h = sprite.height;
  const int rowBytes = sprite.bytesPerRow();
  const int wholeBytes = w / 4;
  std::uint32_t difference = 0;
  for (int j = 0; j < h; ++j, target += Screen::width - 4 * wholeBytes) {
    const std::uint8_t* source = sprite.rows.data() + static_cast<std::size_t>(j * rowBytes);
    for (int b = 0; b < wholeBytes; ++b, target += 4) {
      std::uint32_t have = 0, four = 0;
      std::memcpy(&have, target, sizeof have);
      std::memcpy(&four, spreadBytes[source[b]].data(), sizeof four);
      const std::uint32_t value = xorAction ? have ^ four : four;
      difference |= have ^ value;
      std::memcpy(target, &value, sizeof value);
    }
    if (w % 4 == 0) continue;
    const auto& last = spreadBytes[source[wholeBytes]];
    for (int i = 0; i < w % 4; ++i) {
      const std::uint8_t s = last[static_cast<std::size_t>(i)];
      const std::uint8_t value = xorAction ? static_cast<std::uint8_t>(target[i] ^ s) : s;
      difference |= static_cast<std::uint32_t>(target[i] ^ value);
      target[i] = value;
    }
  }
  return difference;
}

// The rows of a sprite that carries them spread laid at `target`, eight pixels to a word,
// the last word of a row masked by `lastMask` (pixels past the width stay). Returns the bits
// of every pixel that changed.
template <bool xorAction, int words>
std::uint64_t laySpread(std::uint8_t* target, const std::uint8_t* source, int h,
                        std::uint64_t lastMask) {
  std::uint64_t difference = 0;
  for (int j = 0; j < h; ++j, target += Screen::width) {
    for (int k = 0; k < words; ++k, source += 8) {
      const std::uint64_t mask = k + 1 < words ? ~std::uint64_t{0} : lastMask;
      const std::uint64_t have = word(target + 8 * k);
      const std::uint64_t eight = word(source);
      const std::uint64_t value = xorAction ? have ^ (eight & mask) : (have & ~mask) | eight;
      difference |= have ^ value;
      std::memcpy(target + 8 * k, &value, sizeof value);
    }
  }
  return difference;
}

}  // namespace

// Every piece of the game is drawn with this: xor to move and blink, overwrite to stamp. A
// sprite of at most 16 pixels' width that carries its rows spread (the game's own) goes
// eight pixels at a time, unless its last word would reach past the end of the screen's
// memory; any other from its packed rows.
void Screen::putSprite(int x, int y, const Sprite& sprite, SpriteAction action) {
  const int w = sprite.width(), h = sprite.height;
  if (x < 0 || y < 0 || x > width - w || y > height - h) raise(5);
  const bool xorAction = action == SpriteAction::xorAction;
  std::uint8_t* target = &pixels_[static_cast<std::size_t>(y * width + x)];
  const int words = sprite.spreadRowBytes() / 8;
  std::uint64_t difference = 0;  // the bits of every pixel that changed
  // Its words stay inside the screen's memory unless the last of its last row passes the end.
  if (sprite.spreadLastMask != 0 &&
      sprite.spread.size() >= static_cast<std::size_t>(h * words * 8) &&
      (x + 8 * words <= width || y + h < height)) {
    const std::uint8_t* source = sprite.spread.data();
    const std::uint64_t lastMask = sprite.spreadLastMask;
    difference = words == 1 ? (xorAction ? laySpread<true, 1>(target, source, h, lastMask)
                                         : laySpread<false, 1>(target, source, h, lastMask))
                            : (xorAction ? laySpread<true, 2>(target, source, h, lastMask)
                                         : laySpread<false, 2>(target, source, h, lastMask));
  } else {
    if (sprite.rows.size() <
        static_cast<std::size_t>(h) * static_cast<std::size_t>(sprite.bytesPerRow())) {
      raise(5);
    }
    difference = layPacked(target, sprite, xorAction);
  }
  if (difference != 0) touch(y, y + h - 1);
}

// Every printed character: eight rows of eight pixels, each compared and copied as one
// 64-bit word, so that reprinting what the cell already shows costs a handful of instructions.
void Screen::putCharacterCell(int x, int y, const CharacterCell& cell) {
  constexpr int side = 8;
  if (x < 0 || y < 0 || x > width - side || y > height - side) raise(5);
  std::uint8_t* target = &pixels_[static_cast<std::size_t>(y * width + x)];
  std::uint64_t difference = 0;  // the bits of every pixel that changed
#pragma GCC unroll 8
  for (int r = 0; r < side; ++r, target += width) {
    std::uint64_t want = 0, have = 0;
    std::memcpy(&want, cell.data() + side * r, sizeof want);
    std::memcpy(&have, target, sizeof have);
    difference |= want ^ have;
    std::memcpy(target, &want, sizeof want);
  }
  if (difference != 0) touch(y, y + side - 1);
}

// The text grid's scrolling: the band moves up, what moves above the top of the screen is
// lost, and the rows it leaves at its bottom become colour 0.
void Screen::scrollUp(int firstY, int lastY, int by) {
  firstY = std::max(firstY, 0);
  lastY = std::min(lastY, maxY);
  if (firstY > lastY || by <= 0) return;
  const int firstMoved = std::max(firstY, by);  // rows above it would land off the screen
  const int firstFreed = lastY - std::min(by, lastY - firstY + 1) + 1;
  const auto rowAt = [this](int y) { return &pixels_[static_cast<std::size_t>(y * width)]; };
  const auto moved = static_cast<std::size_t>(std::max(lastY - firstMoved + 1, 0) * width);
  const auto freed = static_cast<std::size_t>((lastY - firstFreed + 1) * width);
  std::uint8_t* freedRows = rowAt(firstFreed);
  const bool changed =
      (moved > 0 && std::memcmp(rowAt(firstMoved - by), rowAt(firstMoved), moved) != 0) ||
      std::any_of(freedRows, freedRows + freed, [](std::uint8_t p) { return p != 0; });
  if (!changed) return;
  if (moved > 0) std::memmove(rowAt(firstMoved - by), rowAt(firstMoved), moved);
  std::memset(freedRows, 0, freed);
  touch(firstMoved - by, lastY);
}

// The picture is hidden while the title is built.
void Screen::setDisplayEnabled(bool on) {
  if (on == displayEnabled_) return;
  displayEnabled_ = on;
  touch();
}

// As the adapter does in its four-colour mode: the background is one of its sixteen colours,
// an even palette number gives green, red and brown, an odd one cyan, magenta and light grey.
// The game selects (0, 0) only.
void Screen::setPalette(int background, int palette) {
  std::array<Rgb, 4> chosen{};
  chosen[0] = cgaColours[static_cast<std::size_t>(((background % 16) + 16) % 16)];
  for (std::size_t i = 1; i < 4; ++i) {
    chosen[i] = palette % 2 == 0 ? cgaPalette0[i] : cgaPalette1[i - 1];
  }
  if (chosen == palette_) return;
  palette_ = chosen;
  touch();
}

}  // namespace machine
