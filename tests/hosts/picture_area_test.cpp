// Where the picture goes on an output of any shape.
#include "hosts/picture_area.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureArea, ThePictureTakesTheLargestCentred4To3Area) {
  struct Case {
    int width, height;
    hosts::Rectangle area;
  };
  // At 1100 × 500 the height limits: 500 × 4 / 3 gives 666, and (1100 - 666) / 2 = 217 centres it.
  // Halves round down, so 321 leaves x at 0.
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},     {1100, 500, {217, 0, 666, 500}},
      {500, 700, {0, 162, 500, 375}},   {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}}, {321, 240, {0, 0, 320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hosts::pictureArea(c.width, c.height), c.area) << c.width << "x" << c.height;
  }
}

}  // namespace
