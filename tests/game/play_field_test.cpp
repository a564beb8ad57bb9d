// The play field of each option and its cell grid.
#include <set>

#include "game_test_fixture.h"

namespace game_test {
namespace {

using game::Point;

class PlayFieldTest : public GameTest {
 protected:
  void draw(int option) {
    p.state.gameOption = static_cast<game::Int>(option);
    game::drawPlayField(p);
  }
  // The grid's cells whose probe point is not free.
  std::set<std::pair<int, int>> closedCells() const {
    std::set<std::pair<int, int>> closed;
    for (int j = 0; j < 28; ++j)
      for (int i = 0; i < 39; ++i)
        if (probe(i, j) != 0) closed.insert({i, j});
    return closed;
  }
  int litPixels() const {
    int lit = 0;
    for (const auto colour : hm.m.screen.pixels()) lit += colour != 0;
    return lit;
  }
};

TEST(CellGrid, OriginAndProbePointOfTheCornerCells) {
  EXPECT_EQ(game::cellOrigin(0, 0), (Point{4, 4}));
  EXPECT_EQ(game::cellOrigin(38, 27), (Point{308, 166}));
  EXPECT_EQ(game::probePoint(0, 0), (Point{7, 6}));
  EXPECT_EQ(game::probePoint(38, 27), (Point{311, 168}));
  EXPECT_EQ(game::probePoint(-1, 28), (Point{-1, 174}));
}

TEST_F(PlayFieldTest, PlainOptionsGiveTheSameThreeOutlines) {
  draw(1);
  const auto plain = hm.m.screen.pixels();
  // Outer frame 986 pixels, inner frame 970, status box 684.
  EXPECT_EQ(litPixels(), 986 + 970 + 684);
  EXPECT_EQ(pixel(1, 100), 0);
  EXPECT_EQ(pixel(3, 100), 0);
  EXPECT_EQ(pixel(100, 173), 0);
  EXPECT_EQ(pixel(100, 175), 0);
  for (const int option : {3, 5, 6}) {
    hm.m.screen.fillBox(0, 0, 319, 199, 2);  // whatever the last game left
    draw(option);
    EXPECT_EQ(hm.m.screen.pixels(), plain) << "option " << option;
  }
  EXPECT_TRUE(closedCells().empty());
  EXPECT_EQ(p.state.timeLeft, 0);
}

TEST_F(PlayFieldTest, CellsJustOutsideTheGridAreNeverFree) {
  for (const int option : {1, 2, 3, 4, 5}) {
    draw(option);
    for (int j = -1; j <= 28; ++j) {
      EXPECT_EQ(probe(-1, j), -1) << option;
      EXPECT_EQ(probe(39, j), 1) << option;
    }
    for (int i = 0; i <= 38; ++i) {
      EXPECT_EQ(probe(i, -1), 1) << option;
      EXPECT_EQ(probe(i, 28), option == 2 ? 3 : 1) << option << " column " << i;
    }
  }
}

TEST_F(PlayFieldTest, TimeGaugeOfOptionTwo) {
  p.state.timeTick = 5;
  draw(2);
  EXPECT_EQ(p.state.timeLeft, 314);
  EXPECT_EQ(p.state.timeTick, 0);
  for (int x = 0; x <= 319; ++x) {
    const bool gauge = x >= 2 && x <= 315;
    EXPECT_EQ(pixel(x, 173), gauge ? 2 : (x == 0 || x == 319 ? 1 : 0)) << x;
    EXPECT_EQ(pixel(x, 174), gauge ? 3 : 1) << x;
    EXPECT_EQ(pixel(x, 175), gauge ? 2 : 0) << x;
  }
  EXPECT_TRUE(closedCells().empty());
}

TEST_F(PlayFieldTest, WallsOfOptionFourCloseThirtyFourCells) {
  draw(4);
  std::set<std::pair<int, int>> walls;
  for (int i = 0; i <= 11; ++i) walls.insert({i, 11});  // wall A and its hook
  walls.insert({11, 12});
  for (int j = 15; j <= 27; ++j) walls.insert({11, j});  // wall B
  for (int j = 14; j <= 21; ++j) walls.insert({26, j});  // wall C
  ASSERT_EQ(walls.size(), 34u);
  EXPECT_EQ(closedCells(), walls);
  for (const auto& [i, j] : walls) EXPECT_EQ(probe(i, j), 3) << i << "," << j;
  // The way into the pocket under wall A.
  EXPECT_EQ(probe(11, 13), 0);
  EXPECT_EQ(probe(11, 14), 0);
  // Wall B meets the inner frame open; wall C is closed all round.
  EXPECT_EQ(pixel(95, 171), 3);
  EXPECT_EQ(pixel(215, 134), 2);
  EXPECT_EQ(pixel(215, 88), 2);
}

}  // namespace
}  // namespace game_test
