#include "hosts/sdl/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "hosts/picture_area.h"

namespace hosts::sdl {
namespace {

// `weight`/256 of b and the rest of a, channel by channel (8-bit channels at bytes 0 to 2).
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return rb | g;
}

}  // namespace

std::vector<Tap> sharpTaps(int source, int output) {
  const int factor = std::max(1, output / source);
  const int enlarged = source * factor;
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(output, 0)));
  for (int x = 0; x < output; ++x) {
    const double u = (x + 0.5) * enlarged / output - 0.5;
    int i0 = static_cast<int>(std::floor(u));
    double f = u - i0;
    if (i0 < 0) {
      i0 = 0;
      f = 0;
    }
    const int i1 = std::min(i0 + 1, enlarged - 1);
    Tap& t = taps[static_cast<std::size_t>(x)];
    t.a = i0 / factor;
    t.b = i1 / factor;
    t.weight = t.a == t.b ? 0 : static_cast<int>(std::lround(f * 256));
    if (t.weight == 0) t.b = t.a;
    if (t.weight == 256) {
      t.a = t.b;
      t.weight = 0;
    }
  }
  return taps;
}

namespace {

// Picture rows alike scale alike (a black row like the one before, a letter's stroke).
bool alikeRows(const machine::Screen& screen, int a, int b) {
  const std::uint8_t* pixels = screen.pixels().data();
  return a == b || std::memcmp(pixels + a * machine::Screen::width,
                               pixels + b * machine::Screen::width, machine::Screen::width) == 0;
}

}  // namespace

// Picture row `row` scaled across columns [x0, x1) of the area, in a kept slot: one that
// holds it, or a row alike, already, or another than `keep` (-1: any).
int SharpScaler::scaledRow(const machine::Screen& screen, int row, int x0, int x1, int keep) {
  for (int i = 0; i < 2; ++i) {
    const ScaledRow& kept = kept_[i];
    if (kept.row >= 0 && kept.from <= x0 && x1 <= kept.to && alikeRows(screen, kept.row, row)) {
      return i;
    }
  }
  const int slot = keep >= 0             ? 1 - keep
                   : kept_[0].row == row ? 0
                   : kept_[1].row == row ? 1
                                         : 1 - lastFilled_;
  ScaledRow& kept = kept_[slot];
  const std::uint8_t* source = screen.pixels().data() + row * machine::Screen::width;
  kept.pixels.resize(columns_.size());
  for (int x = x0; x < x1; ++x) {
    const Tap& t = columns_[static_cast<std::size_t>(x)];
    kept.pixels[static_cast<std::size_t>(x)] =
        blend(colours_[source[t.a] & 3], colours_[source[t.b] & 3], t.weight);
  }
  kept.row = row;
  kept.from = x0;
  kept.to = x1;
  lastFilled_ = slot;
  return slot;
}

std::vector<Band> SharpScaler::draw(const machine::Screen& screen, std::uint32_t* image, int pitch,
                                    int width, int height, PixelLayout layout, bool everything) {
  const Rectangle area = pictureArea(width, height);
  std::uint32_t colours[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const machine::Rgb c = screen.palette()[i];
    colours[i] = std::uint32_t{c.red} << layout.redShift |
                 std::uint32_t{c.green} << layout.greenShift |
                 std::uint32_t{c.blue} << layout.blueShift;
  }
  everything = everything || !valid_ || width != width_ || height != height_ ||
               std::memcmp(colours, colours_, sizeof colours) != 0 ||
               screen.displayEnabled() != shownEnabled_;
  std::vector<Band> bands;
  if (everything) {
    width_ = width;
    height_ = height;
    std::memcpy(colours_, colours, sizeof colours);
    columns_ = sharpTaps(machine::Screen::width, area.width);
    rows_ = sharpTaps(machine::Screen::height, area.height);
    // Black around the picture's area, and over it while the display is off; the picture
    // itself covers the rest below (the window's pixels are written once: a first picture
    // pays for each new page of them).
    const bool blank = !screen.displayEnabled();
    for (int y = 0; y < height; ++y) {
      std::uint32_t* line = image + y * pitch;
      if (blank || y < area.y || y >= area.y + area.height) {
        std::fill_n(line, width, 0u);
      } else {
        std::fill_n(line, area.x, 0u);
        std::fill_n(line + area.x + area.width, width - area.x - area.width, 0u);
      }
    }
    valid_ = true;
    bands.push_back({0, height});
  }
  shownEnabled_ = screen.displayEnabled();
  if (!shownEnabled_) return bands;

  // The columns that changed in each picture row since the last call, first to last (none
  // when first > last): only the image's pixels that read them are worked out again, though
  // whole rows are reported.
  int first[machine::Screen::height], last[machine::Screen::height];
  for (int row = 0; row < machine::Screen::height; ++row) {
    const std::uint8_t* now = screen.pixels().data() + row * machine::Screen::width;
    const std::uint8_t* was = shown_.data() + row * machine::Screen::width;
    first[row] = 0;
    last[row] = machine::Screen::width - 1;
    if (everything) continue;
    if (std::memcmp(now, was, machine::Screen::width) == 0) {
      first[row] = machine::Screen::width;
      last[row] = -1;
      continue;
    }
    while (now[first[row]] == was[first[row]]) ++first[row];
    while (now[last[row]] == was[last[row]]) --last[row];
  }
  for (ScaledRow& kept : kept_) kept.row = -1;  // the rows kept from the last call may have changed
  const Tap* previous = nullptr;
  std::uint32_t* previousLine = nullptr;
  for (int y = 0; y < area.height; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    const int from = std::min(first[t.a], first[t.b]), to = std::max(last[t.a], last[t.b]);
    if (from > to) {
      previous = nullptr;
      continue;
    }
    // The taps go left to right over the picture, so the pixels that read columns `from` to
    // `to` are one run.
    const auto begin = std::partition_point(columns_.begin(), columns_.end(),
                                            [from](const Tap& c) { return c.b < from; });
    const auto end =
        std::partition_point(begin, columns_.end(), [to](const Tap& c) { return c.a <= to; });
    const int x0 = static_cast<int>(begin - columns_.begin());
    const int x1 = static_cast<int>(end - columns_.begin());
    std::uint32_t* line = image + (area.y + y) * pitch + area.x;
    if (previous && *previous == t) {
      std::copy(previousLine + x0, previousLine + x1, line + x0);
    } else {
      const int upper = scaledRow(screen, t.a, x0, x1, -1);
      const std::uint32_t* above = kept_[upper].pixels.data();
      if (t.weight == 0 || alikeRows(screen, t.a, t.b)) {  // a blend of two alike is either
        std::copy(above + x0, above + x1, line + x0);
      } else {
        const std::uint32_t* below = kept_[scaledRow(screen, t.b, x0, x1, upper)].pixels.data();
        for (int x = x0; x < x1; ++x) line[x] = blend(above[x], below[x], t.weight);
      }
    }
    previous = &t;
    previousLine = line;
    const int imageRow = area.y + y;
    if (!everything) {
      if (!bands.empty() && bands.back().y + bands.back().height == imageRow) {
        ++bands.back().height;
      } else {
        bands.push_back({imageRow, 1});
      }
    }
  }
  shown_ = screen.pixels();
  return bands;
}

}  // namespace hosts::sdl
