/*
 * Compares two screen pictures and checks the rectangles reported for their differences. The
 * rectangles lie on a grid of 8 × 8 cells and cover the cells that hold a changed pixel. Each case
 * lists the pixels to change and the exact rectangles, in order, that must come back.
 */
#include "hosts/web/picture_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace machine {
void PrintTo(const hosts::Rectangle& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace web {
namespace {

struct ChangeCase {
  const char* what;
  std::vector<std::pair<int, int>> changedPixels;
  std::vector<hosts::Rectangle> expected;
};

class PictureChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PictureChanges, CoverTheChangedCellsInFewRectangles) {
  const ChangeCase& c = GetParam();
  Screen::Pixels before{}, after{};
  // Both pictures start equal, in colours 0 to 2. Flipping the lowest bit below then changes any
  // colour and stays within 0 to 3, but a pixel listed twice would change back.
  for (std::size_t i = 0; i < before.size(); ++i)
    before[i] = after[i] = static_cast<std::uint8_t>(i % 3);
  for (const auto& [x, y] : c.changedPixels) after[y * Screen::width + x] ^= 1;
  EXPECT_EQ(hosts::web::changedAreas(before, after, 4), c.expected) << c.what;
}

// Pixels 100 and 108 lie in neighbouring cells, so they share one rectangle from 96, 16 wide. The
// last case needs five rectangles, over the limit of 4, and gets one from (0, 40) to (303, 127).
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureChanges,
    ::testing::Values(
        ChangeCase{"nothing", {}, {}}, ChangeCase{"one pixel", {{9, 17}}, {{8, 16, 8, 8}}},
        ChangeCase{"the screen's corners", {{0, 0}, {319, 199}}, {{0, 0, 8, 8}, {312, 192, 8, 8}}},
        // A snake's head and tail on the same rows, and the status row's figures.
        ChangeCase{"far apart on one row",
                   {{20, 50}, {300, 52}, {100, 190}, {108, 190}},
                   {{16, 48, 8, 8}, {296, 48, 8, 8}, {96, 184, 16, 8}}},
        ChangeCase{"a column of cells", {{25, 3}, {30, 12}, {24, 23}}, {{24, 0, 8, 24}}},
        ChangeCase{"runs of other widths stay apart",
                   {{8, 0}, {16, 0}, {8, 8}},
                   {{8, 0, 16, 8}, {8, 8, 8, 8}}},
        ChangeCase{"too many: the rectangle around them",
                   {{0, 40}, {100, 40}, {200, 40}, {300, 40}, {150, 120}},
                   {{0, 40, 304, 88}}}));

TEST(PictureChangesWhole, EveryPixelChangedIsTheWholeScreen) {
  Screen::Pixels before{}, after{};
  after.fill(2);
  EXPECT_EQ(hosts::web::changedAreas(before, after),
            (std::vector<hosts::Rectangle>{{0, 0, 320, 200}}));
}

}  // namespace
}  // namespace web
}  // namespace machine
