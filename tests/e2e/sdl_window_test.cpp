// The window's geometry and screenshot names, without a display.
#include "machine/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace {

TEST(WindowGeometry, ThePictureTakesTheLargestCentred4To3Area) {
  struct Case {
    int width, height;
    SDL_Rect area;
  };
  // The height bounds a wide window and the width a tall one, with fractions dropped: 1100 x 500
  // gives 500 * 4 / 3 = 666 across and (1100 - 666) / 2 = 217 to its left. At 321 x 240 the one
  // spare column halves to 0, so the picture starts at the left edge.
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},     {1100, 500, {217, 0, 666, 500}},
      {500, 700, {0, 162, 500, 375}},   {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}}, {321, 240, {0, 0, 320, 240}},
  };
  for (const Case& c : cases) {
    const SDL_Rect a = machine::sdl::pictureArea(c.width, c.height);
    EXPECT_EQ(a.x, c.area.x) << c.width << "x" << c.height;
    EXPECT_EQ(a.y, c.area.y) << c.width << "x" << c.height;
    EXPECT_EQ(a.w, c.area.w) << c.width << "x" << c.height;
    EXPECT_EQ(a.h, c.area.h) << c.width << "x" << c.height;
  }
}

TEST(Screenshots, TakeTheNextFreeNumber) {
  testing_support::TempDir dir;
  EXPECT_EQ(machine::sdl::nextScreenshotName(dir.path()), dir.path() / "durlo-0001.png");
  for (const char* taken : {"durlo-0001.png", "durlo-0002.png", "durlo-0004.png"}) {
    std::ofstream(dir.path() / taken) << "x";
  }
  // Number 4 is taken but 3 is not: the first gap is filled, not the number after the highest.
  EXPECT_EQ(machine::sdl::nextScreenshotName(dir.path()), dir.path() / "durlo-0003.png");
}

}  // namespace
