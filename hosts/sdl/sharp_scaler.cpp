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

// One picture row, scaled across the width of the area.
void SharpScaler::drawSourceRow(const machine::Screen& screen, int row,
                                std::vector<std::uint32_t>& out) const {
  const std::uint8_t* source = screen.pixels().data() + row * machine::Screen::width;
  out.resize(columns_.size());
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& t = columns_[x];
    out[x] = blend(colours_[source[t.a] & 3], colours_[source[t.b] & 3], t.weight);
  }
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

  bool changed[machine::Screen::height];
  for (int row = 0; row < machine::Screen::height; ++row) {
    const auto at = static_cast<std::size_t>(row * machine::Screen::width);
    changed[row] = everything || std::memcmp(screen.pixels().data() + at, shown_.data() + at,
                                             machine::Screen::width) != 0;
  }
  upperRow_ = lowerRow_ = -1;  // the rows kept from the last call may have changed
  // Picture rows alike scale alike (a black row like the one before, a letter's stroke): one
  // is scaled once, and a blend of two alike is either of them.
  const auto alike = [&screen](int a, int b) {
    const std::uint8_t* pixels = screen.pixels().data();
    return a == b || std::memcmp(pixels + a * machine::Screen::width,
                                 pixels + b * machine::Screen::width, machine::Screen::width) == 0;
  };
  const Tap* previous = nullptr;
  std::uint32_t* previousLine = nullptr;
  for (int y = 0; y < area.height; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    if (!changed[t.a] && !changed[t.b]) {
      previous = nullptr;
      continue;
    }
    std::uint32_t* line = image + (area.y + y) * pitch + area.x;
    if (previous && *previous == t) {
      std::memcpy(line, previousLine, static_cast<std::size_t>(area.width) * sizeof *line);
    } else {
      if (upperRow_ != t.a && lowerRow_ == t.a) {
        // Going down the picture, the lower row of the last blend is the upper one now.
        std::swap(upper_, lower_);
        std::swap(upperRow_, lowerRow_);
      }
      if (upperRow_ != t.a) {
        if (upperRow_ < 0 || !alike(upperRow_, t.a)) drawSourceRow(screen, t.a, upper_);
        upperRow_ = t.a;
      }
      if (t.weight == 0 || alike(t.a, t.b)) {
        std::copy(upper_.begin(), upper_.end(), line);
      } else {
        if (lowerRow_ != t.b) {
          drawSourceRow(screen, t.b, lower_);
          lowerRow_ = t.b;
        }
        for (int x = 0; x < area.width; ++x) {
          line[x] = blend(upper_[static_cast<std::size_t>(x)], lower_[static_cast<std::size_t>(x)],
                          t.weight);
        }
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
