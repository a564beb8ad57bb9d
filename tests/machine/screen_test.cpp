/*
 * Draws on a 320 × 200 screen of four colours and reads the result back point by point. Two
 * helpers turn the picture into sorted lists of points, so a shape can be compared with a list
 * built by plain loops, and a patterned screen shows what sprites do to the colours beneath them.
 * Besides the picture the tests watch the generation, a number that must grow when the picture,
 * the display switch or the palette changes and stay put when a call changes nothing. Extreme
 * coordinates are passed throughout to check clipping and refusal.
 */
#include "machine/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "machine/test_sprite.h"
#include "support/test_support.h"

namespace {

using machine::Screen;
using machine::SpriteAction;
using testing_support::failureOf;
using testing_support::TestSprite;

using Point = std::pair<int, int>;

// The points of a colour, in reading order.
std::vector<Point> pointsOf(const Screen& screen, int colour) {
  std::vector<Point> points;
  // Rows are the outer loop, which yields the points in reading order without sorting.
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      if (screen.pixelColour(x, y) == colour) points.emplace_back(x, y);
    }
  }
  return points;
}

// Gathers the points of colours 1 to 3; colour 0 is the blank background and does not count as
// painted. It tells where something was drawn, not in which colour, so tests that care about the
// colour check it separately.
std::vector<Point> paintedPoints(const Screen& screen) {
  std::vector<Point> points;
  for (int colour = 1; colour <= 3; ++colour) {
    const auto some = pointsOf(screen, colour);
    points.insert(points.end(), some.begin(), some.end());
  }
  // The points arrive grouped by colour. Comparing (y, x) instead of (x, y) puts them back in
  // reading order, the order in which the expected lists are written.
  std::sort(points.begin(), points.end(), [](Point a, Point b) {
    return std::pair(a.second, a.first) < std::pair(b.second, b.first);
  });
  return points;
}

// A screen with a pattern of every colour, so that xor and overwrite show.
Screen patternedScreen() {
  Screen screen;
  for (int y = 0; y < Screen::height; ++y) {
    // Any four neighbours in a row have four different colours, and the next row is shifted by
    // two: row 0 begins 0, 1, 2, 3 and row 1 begins 2, 3, 0, 1.
    for (int x = 0; x < Screen::width; ++x) screen.setPixel(x, y, (x + 2 * y) % 4);
  }
  return screen;
}

TEST(ScreenPixels, PointsOffTheScreenReadMinusOne) {
  Screen screen;
  screen.setPixel(319, 199, 2);
  screen.setPixel(0, 0, 3);
  EXPECT_EQ(screen.pixelColour(319, 199), 2);
  EXPECT_EQ(screen.pixelColour(0, 0), 3);
  // The first four points lie just past each edge. The last two use the limits of int, which a
  // conversion to a narrower type or an index worked out before the range check would get wrong.
  for (const auto& [x, y] :
       std::vector<Point>{{320, 10}, {-1, 10}, {5, 200}, {5, -1}, {INT_MIN, 0}, {0, INT_MAX}}) {
    EXPECT_EQ(screen.pixelColour(x, y), -1) << x << "," << y;
  }
}

TEST(ScreenPixels, SettingAPointOffTheScreenChangesNothing) {
  Screen screen;
  for (const auto& [x, y] : std::vector<Point>{{320, 0}, {-1, 0}, {0, 200}, {0, -1}}) {
    screen.setPixel(x, y, 3);
  }
  EXPECT_TRUE(paintedPoints(screen).empty());
  // A new screen starts at generation 0, and ignored points must not count as changes.
  EXPECT_EQ(screen.generation(), 0u);
}

TEST(ScreenLines, StraightLinesAreExactRunsWithBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case c : {Case{10, 20, 15, 20}, Case{15, 20, 10, 20}, Case{7, 3, 7, 9},
                       Case{7, 9, 7, 3}, Case{4, 4, 4, 4}}) {
    Screen screen;
    screen.drawLine(c.x1, c.y1, c.x2, c.y2, 1);
    std::vector<Point> expected;
    // The expected points are those of the rectangle between the two ends, which for a level or
    // upright line is a single run. Taking the smaller and larger coordinate makes the reversed
    // lines expect the same points; the last case, with equal ends, expects one.
    for (int y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y) {
      for (int x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x)
        expected.emplace_back(x, y);
    }
    EXPECT_EQ(paintedPoints(screen), expected) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(ScreenLines, ASlantingLineRunsUnbrokenFromEndToEnd) {
  for (const auto& [from, to] : std::vector<std::pair<Point, Point>>{
           {{10, 10}, {40, 22}}, {{40, 22}, {10, 10}}, {{5, 60}, {12, 0}}, {{0, 0}, {50, 50}}}) {
    Screen screen;
    screen.drawLine(from.first, from.second, to.first, to.second, 2);
    const auto points = paintedPoints(screen);
    // The longer axis sets the length. From (10, 10) to (40, 22) the distances are 30 and 12, so
    // the line has 31 points with both ends counted.
    const int steps = std::max(std::abs(to.first - from.first), std::abs(to.second - from.second));
    EXPECT_EQ(static_cast<int>(points.size()), steps + 1);
    EXPECT_EQ(screen.pixelColour(from.first, from.second), 2);
    EXPECT_EQ(screen.pixelColour(to.first, to.second), 2);
    // One point per step of the longer axis: each column (or row) holds exactly one.
    std::set<int> majors;
    const bool wide = std::abs(to.first - from.first) >= std::abs(to.second - from.second);
    // A set drops duplicates, so having as many different columns (or rows) as points means that
    // none is skipped and none holds two.
    for (const auto& [x, y] : points) majors.insert(wide ? x : y);
    EXPECT_EQ(static_cast<int>(majors.size()), steps + 1);
  }
}

TEST(ScreenLines, LineToGoesOnFromTheEndOfTheLastLine) {
  Screen screen;
  screen.drawLine(10, 10, 20, 10, 1);
  screen.drawLineTo(20, 15, 3);
  screen.drawLineTo(12, 15, 2);
  EXPECT_EQ(screen.pixelColour(20, 10), 3);  // the corner belongs to the later line
  EXPECT_EQ(screen.pixelColour(20, 13), 3);
  EXPECT_EQ(screen.pixelColour(20, 15), 2);
  EXPECT_EQ(screen.pixelColour(12, 15), 2);
  // The last line runs from x = 20 down to 12, which is 9 points. It takes over (20, 15), so the
  // upright line keeps rows 10 to 14, which is 5.
  EXPECT_EQ(pointsOf(screen, 2).size(), 9u);
  EXPECT_EQ(pointsOf(screen, 3).size(), 5u);
}

TEST(ScreenLines, PartsOffTheScreenAreClipped) {
  Screen screen;
  screen.drawLine(-50, 10, 400, 10, 1);
  // The distance between these ends does not fit in an int, so this fails if the clipping
  // subtracts them in that type.
  screen.drawLine(30, INT_MIN, 30, INT_MAX, 2);
  screen.drawLine(-100, -100, 400, 400, 3);
  screen.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MIN + 7, 3);  // wholly off the screen
  // The full row has 320 points and loses (30, 10) to the column and (10, 10) to the diagonal. The
  // column has 200 and loses (30, 30). The order of drawing matters here, as the later line wins a
  // crossing.
  EXPECT_EQ(pointsOf(screen, 1).size(), 318u);  // row 10 but where the others cross it
  EXPECT_EQ(pointsOf(screen, 2).size(), 199u);  // column 30 but where the diagonal crosses
  EXPECT_EQ(pointsOf(screen, 3).size(), 200u);  // the diagonal from (0, 0) to (199, 199)
  EXPECT_EQ(screen.pixelColour(199, 199), 3);
}

TEST(ScreenBoxes, BoxIsTheFourEdgesWithCornersFromAnyPairOfCorners) {
  std::vector<Point> expected;
  for (int y = 5; y <= 9; ++y) {
    for (int x = 20; x <= 26; ++x) {
      // Keeps only the rim of the 7 × 5 rectangle: 20 points, the corners included once. A box
      // that was filled, or that left out a corner, would not match.
      if (y == 5 || y == 9 || x == 20 || x == 26) expected.emplace_back(x, y);
    }
  }
  for (const auto& [a, b] : std::vector<std::pair<Point, Point>>{
           {{20, 5}, {26, 9}}, {{26, 9}, {20, 5}}, {{20, 9}, {26, 5}}, {{26, 5}, {20, 9}}}) {
    Screen screen;
    screen.drawBox(a.first, a.second, b.first, b.second, 1);
    EXPECT_EQ(paintedPoints(screen), expected);
  }
}

TEST(ScreenBoxes, FilledBoxCoversTheRectangleFromAnyPairOfCorners) {
  std::vector<Point> expected;
  for (int y = 44; y <= 47; ++y) {
    for (int x = 156; x <= 163; ++x) expected.emplace_back(x, y);
  }
  // The corners are given in different orders, and each must yield the same 8 × 4 rectangle of 32
  // points.
  for (const auto& [a, b] : std::vector<std::pair<Point, Point>>{
           {{156, 44}, {163, 47}}, {{163, 47}, {156, 44}}, {{156, 47}, {163, 44}}}) {
    Screen screen;
    screen.fillBox(a.first, a.second, b.first, b.second, 3);
    EXPECT_EQ(paintedPoints(screen), expected);
  }
}

TEST(ScreenBoxes, BoxesReachingOffTheScreenAreClipped) {
  Screen screen;
  screen.drawBox(-5, -5, 319, 174, 1);  // top and left edges off the screen
  screen.fillBox(310, 190, INT_MAX, INT_MAX, 2);
  // The right edge at x = 319 shows rows 0 to 174, which is 175 points. The bottom edge at y = 174
  // adds columns 0 to 318, which is 319, its corner being counted already. Clipping must cut edges
  // off and not move them to the border, or rows and columns at 0 would be painted too.
  EXPECT_EQ(pointsOf(screen, 1).size(), 175u + 319u);  // the right and bottom edges
  // What remains on the screen is columns 310 to 319 by rows 190 to 199.
  EXPECT_EQ(pointsOf(screen, 2).size(), 100u);
}

// The title's ellipse: centre (160, 35), radius 147, aspect 0.23.
class TitleEllipse : public ::testing::Test {
 protected:
  // The radius lies along the wider axis because the aspect is below 1: 160 ± 147 gives x from 13
  // to 307. The vertical radius is 147 × 0.23 = 33.8, rounded to 34, and 35 ± 34 gives y from 1 to
  // 69.
  void SetUp() override { screen.drawEllipse(160, 35, 147, 2, 0.23); }
  Screen screen;
};

TEST_F(TitleEllipse, SpansFromX13To307AndY1To69) {
  const auto points = pointsOf(screen, 2);
  // Stops the test on an empty list, since the iterators found below would then be the end
  // iterator and could not be dereferenced.
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(paintedPoints(screen).size(), points.size());  // colour 2 only
  const auto [left, right] = std::minmax_element(
      points.begin(), points.end(), [](Point a, Point b) { return a.first < b.first; });
  const auto [top, bottom] = std::minmax_element(
      points.begin(), points.end(), [](Point a, Point b) { return a.second < b.second; });
  EXPECT_EQ(left->first, 13);
  EXPECT_EQ(right->first, 307);
  EXPECT_EQ(top->second, 1);
  EXPECT_EQ(bottom->second, 69);
  EXPECT_EQ(screen.pixelColour(13, 35), 2);
  EXPECT_EQ(screen.pixelColour(307, 35), 2);
  EXPECT_EQ(screen.pixelColour(160, 1), 2);
  EXPECT_EQ(screen.pixelColour(160, 69), 2);
}

TEST_F(TitleEllipse, IsSymmetricAboutItsCentre) {
  for (const auto& [x, y] : pointsOf(screen, 2)) {
    // Mirroring about the centre takes x to 2 × 160 − x and y to 2 × 35 − y. The leftmost point
    // (13, 35) thus has its partner at (307, 35).
    EXPECT_EQ(screen.pixelColour(320 - x, y), 2) << x << "," << y;
    EXPECT_EQ(screen.pixelColour(x, 70 - y), 2) << x << "," << y;
  }
}

// A flood fill from the centre with a list of points still to visit. It steps only sideways, up
// and down, so an outline whose points touch at corners holds it in, while a missing point would
// let it out.
TEST_F(TitleEllipse, IsAClosedOutlineOnePixelThick) {
  // Filling from the centre through side-by-side neighbours never gets out.
  std::vector<bool> reached(Screen::width * Screen::height, false);
  std::vector<Point> todo{{160, 35}};
  int inside = 0;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    // The same point can be put on the list by several neighbours. Skipping those already reached
    // ends the fill, and skipping painted points keeps it inside the outline.
    if (screen.pixelColour(x, y) != 0 || reached[static_cast<std::size_t>(y * 320 + x)]) continue;
    reached[static_cast<std::size_t>(y * 320 + x)] = true;
    ++inside;
    // This runs before the neighbours are added, so a listed point is at most one step beyond
    // these limits and its index stays within the vector. It also stops the fill at the first
    // escape.
    ASSERT_TRUE(x > 13 && x < 307 && y > 1 && y < 69) << "escaped at " << x << "," << y;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  // Guards against a fill that passes by hardly running, as it would if the centre were painted.
  // The area is about π × 147 × 34, or 15,700 points.
  EXPECT_GT(inside, 10000);
  // One pixel thick: no 2 × 2 square of the outline anywhere.
  for (const auto& [x, y] : pointsOf(screen, 2)) {
    // Each outline point is tried as the upper left corner of a square, which covers all squares
    // that could exist.
    const bool square = screen.pixelColour(x + 1, y) == 2 && screen.pixelColour(x, y + 1) == 2 &&
                        screen.pixelColour(x + 1, y + 1) == 2;
    EXPECT_FALSE(square) << x << "," << y;
  }
}

TEST(ScreenEllipse, AspectIsUsedToTheNearest256th) {
  // 0.4981 × 256 = 127.5 rounds to 128, a half: the vertical radius is 73.5 → 74, where
  // 147 × 0.4981 itself would give 73.
  Screen rounded, half;
  rounded.drawEllipse(160, 100, 147, 1, 0.4981);
  half.drawEllipse(160, 100, 147, 1, 0.5);
  EXPECT_EQ(rounded.pixels(), half.pixels());
  // The half is rounded up: 100 − 74 = 26 at the top and 100 + 74 = 174 at the bottom.
  EXPECT_EQ(half.pixelColour(160, 26), 1);
  EXPECT_EQ(half.pixelColour(160, 174), 1);
}

TEST(ScreenEllipse, AspectOfOneOrMoreKeepsTheRadiusVertical) {
  Screen screen;
  screen.drawEllipse(100, 100, 40, 3, 2.0);
  const auto points = pointsOf(screen, 3);
  const auto [left, right] = std::minmax_element(
      points.begin(), points.end(), [](Point a, Point b) { return a.first < b.first; });
  const auto [top, bottom] = std::minmax_element(
      points.begin(), points.end(), [](Point a, Point b) { return a.second < b.second; });
  // From an aspect of 1 upwards the horizontal radius is the one divided: 40 / 2 = 20, so x runs
  // over 100 ± 20, while y runs over the full 100 ± 40.
  EXPECT_EQ(left->first, 80);
  EXPECT_EQ(right->first, 120);
  EXPECT_EQ(top->second, 60);
  EXPECT_EQ(bottom->second, 140);
}

TEST(ScreenEllipse, DegenerateAndOffScreenEllipsesStayInBounds) {
  Screen screen;
  screen.drawEllipse(50, 50, 0, 1, 0.5);   // a point
  screen.drawEllipse(100, 20, 10, 2, 0);   // flat: a horizontal line
  screen.drawEllipse(10, 150, 300, 3, 1);  // mostly off the screen
  screen.drawEllipse(INT_MAX, INT_MIN, INT_MAX, 3, 1e300);
  // The lists for colours 1 and 2 are checked after the larger ellipses are drawn, so they also
  // show that those painted over neither the point nor the flat line. That line is 2 × 10 + 1 = 21
  // points wide.
  EXPECT_EQ(pointsOf(screen, 1), (std::vector<Point>{{50, 50}}));
  EXPECT_EQ(pointsOf(screen, 2).size(), 21u);
  EXPECT_EQ(screen.pixelColour(90, 20), 2);
  EXPECT_EQ(screen.pixelColour(110, 20), 2);
  EXPECT_FALSE(pointsOf(screen, 3).empty());
}

TEST(ScreenSprites, XorCombinesColoursBitByBitAndTwiceRestores) {
  Screen screen = patternedScreen();
  const Screen before = screen;
  const TestSprite sprite{"0123", "3210", "1111"};
  screen.putSprite(40, 30, sprite.sprite(), SpriteAction::xorAction);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 4; ++i) {
      const int s = sprite.sprite().colourAt(i, j);
      // For example (40, 31) holds colour 2 in the pattern and the sprite has 3 there, giving 2 ^
      // 3 = 1. The first row of the sprite equals the pattern beneath it, so it turns blank.
      EXPECT_EQ(screen.pixelColour(40 + i, 30 + j), before.pixelColour(40 + i, 30 + j) ^ s);
    }
  }
  // The point just right of the four-column sprite must be untouched.
  EXPECT_EQ(screen.pixelColour(44, 30), before.pixelColour(44, 30));
  screen.putSprite(40, 30, sprite.sprite(), SpriteAction::xorAction);
  EXPECT_EQ(screen.pixels(), before.pixels());
}

TEST(ScreenSprites, OverwriteOfABlankSpriteErasesItsRectangle) {
  Screen screen = patternedScreen();
  const Screen before = screen;
  const TestSprite blank{"00000", "00000", "00000"};
  screen.putSprite(100, 50, blank.sprite(), SpriteAction::overwrite);
  // The window reaches two points beyond the 5 × 3 sprite on each side, so a rectangle that is too
  // large or misplaced is noticed as well.
  for (int y = 48; y < 55; ++y) {
    for (int x = 98; x < 107; ++x) {
      const bool inside = x >= 100 && x < 105 && y >= 50 && y < 53;
      EXPECT_EQ(screen.pixelColour(x, y), inside ? 0 : before.pixelColour(x, y)) << x << "," << y;
    }
  }
}

// Colour 0 is copied like the others and is not transparent: the third point of the first row
// holds 2 in the pattern and must become 0.
TEST(ScreenSprites, OverwriteCopiesEveryColour) {
  Screen screen = patternedScreen();
  const TestSprite sprite{"3102", "2013"};
  screen.putSprite(0, 0, sprite.sprite(), SpriteAction::overwrite);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.pixelColour(i, j), sprite.sprite().colourAt(i, j));
  }
}

TEST(ScreenSprites, ASpriteOnTheLastRowAndColumnIsDrawn) {
  Screen screen;
  const TestSprite sprite{"123", "321"};
  // The sprite is 3 by 2, so it ends exactly at column 319 and row 199. On a blank screen xor
  // leaves the sprite's own colours.
  screen.putSprite(317, 198, sprite.sprite(), SpriteAction::xorAction);
  EXPECT_EQ(screen.pixelColour(317, 198), 1);
  EXPECT_EQ(screen.pixelColour(319, 199), 1);
}

TEST(ScreenSprites, ASpriteReachingBeyondTheScreenFailsWith5AndDrawsNothing) {
  const TestSprite sprite{"123", "321"};
  // At x = 318 the third column would fall on 320, one too far. With INT_MAX, adding the width
  // overflows an int, so the range check must not depend on that sum.
  for (const auto& [x, y] : std::vector<Point>{{318, 0},
                                               {0, 199},
                                               {318, 199},
                                               {-1, 0},
                                               {0, -1},
                                               {INT_MAX, 0},
                                               {0, INT_MAX},
                                               {INT_MIN, 5}}) {
    for (const SpriteAction action : {SpriteAction::xorAction, SpriteAction::overwrite}) {
      Screen screen = patternedScreen();
      const Screen before = screen;
      const auto generation = screen.generation();
      EXPECT_EQ(failureOf([&] { screen.putSprite(x, y, sprite.sprite(), action); }), 5)
          << x << "," << y;
      // A sprite partly on the screen must be refused whole, not clipped as lines and boxes are.
      // Picture and generation are compared with those from before the call, so a row drawn ahead
      // of the failure would show.
      EXPECT_EQ(screen.pixels(), before.pixels());
      EXPECT_EQ(screen.generation(), generation);
    }
  }
}

TEST(ScreenSprites, ASpriteWhoseRowsAreShortFailsWith5) {
  Screen screen;
  const std::uint8_t bytes[1] = {0xFF};
  const machine::Sprite broken{8, 2, bytes, {}};  // needs two bytes
  EXPECT_EQ(failureOf([&] { screen.putSprite(0, 0, broken, SpriteAction::overwrite); }), 5);
  // The size must be checked before drawing starts, or the part that has data would be left on the
  // screen.
  EXPECT_TRUE(paintedPoints(screen).empty());
}

TEST(ScreenScroll, MovesTheBandUpAndClearsTheFreedRows) {
  Screen screen;
  screen.setPixel(6, 41, 3);  // above the rows the band moves into: stays
  screen.setPixel(7, 45, 3);  // replaced by the blank row 53
  screen.setPixel(3, 52, 1);  // the band's rows move up by 8
  screen.setPixel(8, 95, 2);
  screen.setPixel(4, 100, 2);  // the band's last row
  screen.setPixel(5, 150, 3);  // below the band: stays
  // Rows 50 to 100 land on 42 to 92, so (3, 52) goes to (3, 44) and (4, 100) to (4, 92). Rows 93
  // to 100 are freed and become blank. The rows above the band that it moves into are overwritten,
  // here 42 to 49.
  screen.scrollUp(50, 100, 8);
  EXPECT_EQ(paintedPoints(screen),
            (std::vector<Point>{{6, 41}, {3, 44}, {8, 87}, {4, 92}, {5, 150}}));
}

TEST(ScreenScroll, RowsMovedAboveTheScreenAreLost) {
  Screen screen;
  screen.setPixel(1, 2, 1);
  screen.setPixel(2, 9, 2);
  // Row 9 moves to row 1, while row 2 would go to −6 and is dropped.
  screen.scrollUp(0, 199, 8);
  EXPECT_EQ(paintedPoints(screen), (std::vector<Point>{{2, 1}}));
  // A distance larger than the band, or even the screen, simply leaves the whole band blank.
  screen.scrollUp(0, 199, 500);
  EXPECT_TRUE(paintedPoints(screen).empty());
}

// Operations that leave the picture as it was, and the generation with it.
TEST(ScreenGeneration, ChangesOnlyWhenThePictureOrTheSwitchChanges) {
  Screen screen;
  screen.setPixel(1, 1, 2);
  screen.fillBox(50, 50, 60, 60, 3);
  const TestSprite sprite{"0120", "3003"};
  const TestSprite blank{"0000"};
  screen.putSprite(200, 100, sprite.sprite(), SpriteAction::overwrite);
  // The starting point for the first list: its operations run one after another on this screen,
  // and none may move the generation away from this value.
  const auto start = screen.generation();
  const std::vector<std::pair<const char*, std::function<void(Screen&)>>> sameness{
      {"same pixel", [](Screen& s) { s.setPixel(1, 1, 2); }},
      {"pixel off the screen", [](Screen& s) { s.setPixel(-3, 1, 2); }},
      {"same box", [](Screen& s) { s.fillBox(50, 50, 60, 60, 3); }},
      {"line of the box's colour", [](Screen& s) { s.drawLine(50, 55, 60, 55, 3); }},
      {"blank line on blank", [](Screen& s) { s.drawLine(0, 150, 319, 150, 0); }},
      {"slanting blank line", [](Screen& s) { s.drawLine(0, 150, 100, 199, 0); }},
      {"box of the same colour", [](Screen& s) { s.drawBox(50, 50, 60, 60, 3); }},
      {"blank ellipse on blank", [](Screen& s) { s.drawEllipse(160, 150, 30, 0, 0.5); }},
      {"xor of a blank sprite",
       [&](Screen& s) { s.putSprite(0, 0, blank.sprite(), SpriteAction::xorAction); }},
      {"overwrite with itself",
       [&](Screen& s) { s.putSprite(200, 100, sprite.sprite(), SpriteAction::overwrite); }},
      {"scroll of blank rows", [](Screen& s) { s.scrollUp(120, 191, 8); }},
      {"display already on", [](Screen& s) { s.setDisplayEnabled(true); }},
      {"the game's palette", [](Screen& s) { s.setPalette(0, 0); }},
  };
  for (const auto& [name, operation] : sameness) {
    operation(screen);
    EXPECT_EQ(screen.generation(), start) << name;
  }
  // The order matters, since these also share one screen: "display on" is a change only because
  // "display off" precedes it, and "clear" comes last to leave the blank picture that the final
  // check needs.
  const std::vector<std::pair<const char*, std::function<void(Screen&)>>> changes{
      {"new pixel", [](Screen& s) { s.setPixel(1, 1, 3); }},
      {"box of another colour", [](Screen& s) { s.fillBox(50, 50, 60, 60, 1); }},
      {"line", [](Screen& s) { s.drawLine(0, 150, 0, 199, 2); }},
      {"ellipse", [](Screen& s) { s.drawEllipse(160, 150, 30, 2, 0.5); }},
      {"xor", [&](Screen& s) { s.putSprite(200, 100, sprite.sprite(), SpriteAction::xorAction); }},
      {"scroll", [](Screen& s) { s.scrollUp(0, 199, 8); }},
      {"display off", [](Screen& s) { s.setDisplayEnabled(false); }},
      {"display on", [](Screen& s) { s.setDisplayEnabled(true); }},
      {"other palette", [](Screen& s) { s.setPalette(1, 1); }},
      {"clear", [](Screen& s) { s.clear(); }},
  };
  for (const auto& [name, operation] : changes) {
    const auto before = screen.generation();
    operation(screen);
    EXPECT_GT(screen.generation(), before) << name;
  }
  const auto cleared = screen.generation();
  screen.clear();
  EXPECT_EQ(screen.generation(), cleared) << "clear of a blank screen";
}

TEST(ScreenDisplay, SwitchIsOffAndOnAgain) {
  Screen screen;
  EXPECT_TRUE(screen.displayEnabled());
  screen.setDisplayEnabled(false);
  EXPECT_FALSE(screen.displayEnabled());
  screen.setDisplayEnabled(true);
  EXPECT_TRUE(screen.displayEnabled());
}

TEST(ScreenPalette, TheGamesSelectionIsPalette0OnBlack) {
  Screen screen;
  screen.setPalette(2, 1);
  // Another selection is made first, so that the result must come from this call and not from the
  // palette a new screen starts with.
  screen.setPalette(0, 0);
  EXPECT_EQ(screen.palette(), machine::cgaPalette0);
}

TEST(ScreenPalette, OtherSelectionsFollowTheAdapter) {
  Screen screen;
  screen.setPalette(1, 1);  // blue background, cyan, magenta, light grey
  EXPECT_EQ(
      screen.palette(),
      (std::array<machine::Rgb, 4>{{{0, 0, 170}, {0, 170, 170}, {170, 0, 170}, {170, 170, 170}}}));
  // 22 modulo 16 is 6, which gives the brown background. The second argument picks the other three
  // colours: 1 gave cyan, magenta and light grey above, and 2 gives green, red and brown.
  screen.setPalette(22, 2);  // the background colour counts modulo 16: brown
  EXPECT_EQ(screen.palette(),
            (std::array<machine::Rgb, 4>{{{170, 85, 0}, {0, 170, 0}, {170, 0, 0}, {170, 85, 0}}}));
}

}  // namespace
