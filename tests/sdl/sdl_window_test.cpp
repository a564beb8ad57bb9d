// The window's screenshot names, without a display.
#include "machine/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace {

TEST(Screenshots, TakeTheNextFreeNumber) {
  testing_support::TempDir dir;
  EXPECT_EQ(machine::sdl::nextScreenshotName(dir.path()), dir.path() / "durlo-0001.png");
  // Leaves a gap at 3 with 4 taken: the first free number must be found, not the highest plus one,
  // which would be 5.
  for (const char* taken : {"durlo-0001.png", "durlo-0002.png", "durlo-0004.png"}) {
    std::ofstream(dir.path() / taken) << "x";
  }
  EXPECT_EQ(machine::sdl::nextScreenshotName(dir.path()), dir.path() / "durlo-0003.png");
}

}  // namespace
