// Sharp scaling done on the processor, for outputs without a graphics processor behind them
// (a window on a software OpenGL, a page's canvas): the picture enlarged by whole factors with
// nearest-neighbour sampling, then filtered linearly to its 4:3 area, straight into the
// output's own pixels, and only where the picture changed since the last time: only the
// output pixels that read a changed picture pixel are worked out again.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace hosts::sdl {

// Where the red, green and blue bytes of a 32-bit pixel sit (shifts of 0, 8 and 16).
struct PixelLayout {
  int redShift = 16, greenShift = 8, blueShift = 0;
};

// A run of image rows that were drawn.
struct Band {
  int y = 0, height = 0;
  bool operator==(const Band&) const = default;
};

// One output pixel of an axis: between source pixels a and b, with b weighing `weight`/256.
struct Tap {
  int a = 0, b = 0, weight = 0;
  bool operator==(const Tap&) const = default;
};

// The taps of an axis of `source` pixels shown over `output` pixels: the source enlarged by
// the largest whole factor that fits (at least 1), then sampled linearly at pixel centres.
std::vector<Tap> sharpTaps(int source, int output);

class SharpScaler {
 public:
  // Draws into an image of width × height pixels (`pitch` pixels a row): the picture on its
  // centred 4:3 area, black around it and all black while the display is off. With
  // `everything` false, only the rows whose picture rows changed since the last call are
  // drawn. Returns the bands of rows drawn.
  std::vector<Band> draw(const machine::Screen& screen, std::uint32_t* image, int pitch, int width,
                         int height, PixelLayout layout, bool everything);

 private:
  int scaledRow(const machine::Screen& screen, int row, int x0, int x1, int keep);

  int width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  std::uint32_t colours_[4]{};
  machine::Screen::Pixels shown_{};
  bool shownEnabled_ = false;
  bool valid_ = false;
  // Picture rows scaled across the area's columns `from` to `to` (past the end), two kept:
  // the two an image row blends.
  struct ScaledRow {
    int row = -1, from = 0, to = 0;
    std::vector<std::uint32_t> pixels;
  };
  ScaledRow kept_[2];
  int lastFilled_ = 0;
};

}  // namespace hosts::sdl
