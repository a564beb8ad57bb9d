// Sharp scaling on the processor, against the plain nearest-then-linear scaling.
#include "hosts/sdl/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "hosts/picture_area.h"

namespace {

using hosts::sdl::Band;
using hosts::sdl::SharpScaler;
using machine::Screen;

// A picture with something in every colour and edges in both directions.
Screen testPicture() {
  Screen s;
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) s.setPixel(x, y, (x / 7 + y / 5 + (x * y) % 3) % 4);
  }
  return s;
}

// A picture like the game's: runs of rows alike (black ones, a letter's strokes) between rows
// that differ.
Screen runsOfRowsAlike() {
  Screen s;
  for (int y = 0; y < Screen::height; ++y) {
    if (y % 40 < 13) continue;  // black
    for (int x = 0; x < Screen::width; ++x) s.setPixel(x, y, (x / 9 + y / 7 + (y % 5 == 0)) % 4);
  }
  return s;
}

// The sharp scaling written the plain way: nearest-neighbour to the whole factors, then
// linear sampling of that at the centres of the output pixels.
std::vector<std::uint32_t> reference(const Screen& s, int width, int height) {
  const hosts::Rectangle area = hosts::pictureArea(width, height);
  const int kx = std::max(1, area.width / Screen::width);
  const int ky = std::max(1, area.height / Screen::height);
  const int iw = Screen::width * kx, ih = Screen::height * ky;
  auto channel = [&](int ix, int iy, int c) {
    const machine::Rgb rgb = s.palette()[static_cast<std::size_t>(s.pixelColour(ix / kx, iy / ky))];
    return c == 0 ? rgb.red : c == 1 ? rgb.green : rgb.blue;
  };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width * height), 0);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const double u = std::max(0.0, (x + 0.5) * iw / area.width - 0.5);
      const double v = std::max(0.0, (y + 0.5) * ih / area.height - 0.5);
      const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
      const int x1 = std::min(x0 + 1, iw - 1), y1 = std::min(y0 + 1, ih - 1);
      const double fx = u - x0, fy = v - y0;
      std::uint32_t pixel = 0;
      for (int c = 0; c < 3; ++c) {
        const double top = channel(x0, y0, c) * (1 - fx) + channel(x1, y0, c) * fx;
        const double bottom = channel(x0, y1, c) * (1 - fx) + channel(x1, y1, c) * fx;
        pixel |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy))
                 << (16 - 8 * c);
      }
      out[static_cast<std::size_t>((area.y + y) * width + area.x + x)] = pixel;
    }
  }
  return out;
}

int worstChannelError(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                       static_cast<int>((b[i] >> shift) & 255)));
    }
  }
  return worst;
}

TEST(SharpScaler, DrawsWhatNearestThenLinearScalingGivesWithBlackBars) {
  for (const Screen& picture : {testPicture(), runsOfRowsAlike()}) {
    for (const auto& [width, height] :
         {std::pair{960, 720}, std::pair{700, 500}, std::pair{333, 600}, std::pair{320, 240}}) {
      SharpScaler scaler;
      std::vector<std::uint32_t> image(static_cast<std::size_t>(width * height), 0xDEADBEEF);
      scaler.draw(picture, image.data(), width, width, height, {}, true);
      EXPECT_LE(worstChannelError(image, reference(picture, width, height)), 2)
          << width << "x" << height;
    }
  }
}

TEST(SharpScaler, RedrawsOnlyTheRowsOfWhatChanged) {
  Screen picture = testPicture();
  SharpScaler scaler;
  const int width = 960, height = 720;
  std::vector<std::uint32_t> image(static_cast<std::size_t>(width * height));
  scaler.draw(picture, image.data(), width, width, height, {}, true);
  EXPECT_TRUE(scaler.draw(picture, image.data(), width, width, height, {}, false).empty());
  picture.setPixel(100, 50, (picture.pixelColour(100, 50) + 1) % 4);
  const std::vector<Band> bands =
      scaler.draw(picture, image.data(), width, width, height, {}, false);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_LE(bands[0].y, 50 * 720 / 200);
  EXPECT_GE(bands[0].y + bands[0].height, 51 * 720 / 200);
  EXPECT_LE(bands[0].height, 6);
  EXPECT_LE(worstChannelError(image, reference(picture, width, height)), 2);
  // The display switched off: all black, until it comes back whole.
  picture.setDisplayEnabled(false);
  scaler.draw(picture, image.data(), width, width, height, {}, false);
  EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint32_t p) { return p == 0; }));
  picture.setDisplayEnabled(true);
  scaler.draw(picture, image.data(), width, width, height, {}, false);
  EXPECT_LE(worstChannelError(image, reference(picture, width, height)), 2);
}

// A game's pictures change a few cells at a time: drawing only what reads them gives, pixel for
// pixel, what drawing each picture whole gives, at every shape of the window.
TEST(SharpScaler, DrawingOnlyWhatChangedGivesTheWholeDrawingsPixels) {
  for (const auto& [width, height] :
       {std::pair{960, 720}, std::pair{1001, 613}, std::pair{333, 600}, std::pair{320, 240}}) {
    Screen picture = testPicture();
    SharpScaler partial;
    std::vector<std::uint32_t> image(static_cast<std::size_t>(width * height));
    partial.draw(picture, image.data(), width, width, height, {}, true);
    std::mt19937 random(7);
    for (int step = 0; step < 40; ++step) {
      // A cell, a lone pixel at an edge of the picture, or a run across a row.
      const int x = static_cast<int>(random() % Screen::width);
      const int y = static_cast<int>(random() % Screen::height);
      const int w = step % 3 == 0 ? 8 : step % 3 == 1 ? 1 : Screen::width - x;
      const int h = step % 3 == 0 ? 6 : 1;
      for (int j = y; j < std::min(y + h, Screen::height); ++j) {
        for (int i = x; i < std::min(x + w, Screen::width); ++i) {
          picture.setPixel(step % 3 == 1 ? (step % 2) * (Screen::width - 1) : i, j,
                           static_cast<int>(random() % 4));
        }
      }
      partial.draw(picture, image.data(), width, width, height, {}, false);
      SharpScaler whole;
      std::vector<std::uint32_t> expected(image.size());
      whole.draw(picture, expected.data(), width, width, height, {}, true);
      ASSERT_EQ(image, expected) << width << "x" << height << ", picture " << step;
    }
  }
}

}  // namespace
