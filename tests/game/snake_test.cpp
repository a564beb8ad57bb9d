// The snake's moves on the screen: the path string, the pieces, turns, reversals, the grid's
// edges and the tail's cell.
#include "game/snake.h"

#include <array>

#include "game_test_fixture.h"

namespace game_test {
namespace {

using game::Int;
using game::Point;
using Piece = machine::Sprite assets::SpriteSet::*;

class SnakeTest : public GameTest {
 protected:
  // A move of the snake without the rest of the tick: the head, then the tail unless the move
  // failed or the snake is to grow.
  bool step(Int direction, bool grow = false) {
    game::moveHead(p, direction);
    if (p.state.aliveFlag == 0) return false;
    if (!grow) game::tailStep(p);
    return true;
  }
  bool cellBlank(int i, int j) const {
    const Point at = game::cellOrigin(i, j);
    for (int y = at.y; y < at.y + 6; ++y)
      for (int x = at.x; x < at.x + 8; ++x)
        if (pixel(x, y) != 0) return false;
    return true;
  }
};

TEST_F(SnakeTest, WorkedExampleOfThreeTicksToTheLeft) {
  startGame(1);
  struct After {
    int headX, tailX;
    std::vector<int> codes;
    Int appendUnit, decodeUnit, tailDirection;
  };
  const std::array<After, 4> table{{{180, 196, {32}, 64, 16, 2},
                                    {172, 188, {0, 160}, 1, 64, 2},
                                    {164, 180, {2}, 4, 1, 2},
                                    {156, 172, {10}, 16, 4, 2}}};
  for (std::size_t tick = 0; tick < table.size(); ++tick) {
    SCOPED_TRACE(tick);
    if (tick > 0) {
      ASSERT_TRUE(game::runTick(p));
    }
    const After& row = table[tick];
    const game::State& s = p.state;
    EXPECT_EQ(s.headX, row.headX);
    EXPECT_EQ(s.tailX, row.tailX);
    EXPECT_EQ(s.headY, 70);
    EXPECT_EQ(s.tailY, 70);
    EXPECT_EQ(pathCodes(), row.codes);
    EXPECT_EQ(s.appendUnit, row.appendUnit);
    EXPECT_EQ(s.decodeUnit, row.decodeUnit);
    EXPECT_EQ(s.tailDirection, row.tailDirection);
    // The pieces: the head one row above its cell, a straight piece, the tail.
    EXPECT_TRUE(shows(row.headX, 69, sprites().headLeft));
    EXPECT_TRUE(shows(row.headX + 8, 70, sprites().bodyHorizontal));
    EXPECT_TRUE(shows(row.tailX, 70, sprites().tailLeft));
    if (tick > 0) {
      EXPECT_TRUE(cellBlank((row.tailX + 8 - 4) / 8, 11));
    }
  }
}

TEST_F(SnakeTest, UpArrowInTheFirstTickLeavesACornerTheTailFollows) {
  startGame(1);
  press(keys::up);
  ASSERT_TRUE(game::runTick(p));
  EXPECT_TRUE(shows(180, 70, sprites().cornerUpRight));
  EXPECT_EQ(p.state.headX, 180);
  EXPECT_EQ(p.state.headY, 64);
  EXPECT_TRUE(shows(179, 63, sprites().headUp));
  EXPECT_EQ(pathCodes(), (std::vector<int>{0, 32}));

  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.tailX, 180);
  EXPECT_EQ(p.state.tailY, 70);
  EXPECT_EQ(p.state.tailDirection, game::up);
  EXPECT_TRUE(shows(180, 70, sprites().tailUp));
  EXPECT_EQ(pathCodes(), (std::vector<int>{0}));
  EXPECT_TRUE(shows(180, 64, sprites().bodyVertical));
  EXPECT_TRUE(shows(179, 57, sprites().headUp));
}

// A square run round both ways, two cells a side: each turn leaves its corner piece, the tail
// takes every turn the head took, and the cells left behind are clean.
struct Turn {
  machine::Key key;
  Piece corner;  // left in the cell where the head turned
  Piece tail;    // drawn there when the tail reaches it
};
struct Round {
  const char* name;
  std::array<Turn, 4> turns;
};
void PrintTo(const Round& round, std::ostream* os) {
  *os << round.name;
}

class SnakeCorners : public SnakeTest, public ::testing::WithParamInterface<Round> {};

TEST_P(SnakeCorners, TurnsThroughAllFourCorners) {
  startGame(1);
  std::vector<Point> headCells{headCell()};
  for (std::size_t t = 0; t < 4; ++t) {
    const Turn& turn = GetParam().turns[t];
    const Point corner = headCell();
    press(turn.key);
    ASSERT_TRUE(game::runTick(p));
    headCells.push_back(headCell());
    SCOPED_TRACE(t);
    EXPECT_TRUE(cellShows(corner.x, corner.y, sprites().*turn.corner));
    ASSERT_TRUE(game::runTick(p));
    headCells.push_back(headCell());
    // A snake of three cells: the tail stands where the head was two ticks ago.
    EXPECT_EQ(tailCell(), corner);
    EXPECT_TRUE(cellShows(corner.x, corner.y, sprites().*turn.tail));
  }
  // Back at the start after eight moves; the first and last cells of the run are the snake.
  EXPECT_EQ(headCell(), (Point{22, 11}));
  int snakeCells = 0;
  for (int j = 0; j < 28; ++j)
    for (int i = 0; i < 39; ++i) snakeCells += probe(i, j) == 3;
  EXPECT_EQ(snakeCells, 3);
  // The cells left behind are clean, but for the bottom row of the one above the head, which
  // the head's sprite overhangs.
  const Point above{headCell().x, headCell().y - 1};
  for (std::size_t k = 1; k + 3 < headCells.size(); ++k) {
    const Point cell = headCells[k];
    if (cell != above) {
      EXPECT_TRUE(cellBlank(cell.x, cell.y)) << cell.x << "," << cell.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothWaysRound, SnakeCorners,
    ::testing::Values(
        Round{"upRightDownLeft",
              {{{keys::up, &assets::SpriteSet::cornerUpRight, &assets::SpriteSet::tailUp},
                {keys::right, &assets::SpriteSet::cornerRightDown, &assets::SpriteSet::tailRight},
                {keys::down, &assets::SpriteSet::cornerLeftDown, &assets::SpriteSet::tailDown},
                {keys::left, &assets::SpriteSet::cornerUpLeft, &assets::SpriteSet::tailLeft}}}},
        Round{"downRightUpLeft",
              {{{keys::down, &assets::SpriteSet::cornerRightDown, &assets::SpriteSet::tailDown},
                {keys::right, &assets::SpriteSet::cornerUpRight, &assets::SpriteSet::tailRight},
                {keys::up, &assets::SpriteSet::cornerUpLeft, &assets::SpriteSet::tailUp},
                {keys::left, &assets::SpriteSet::cornerLeftDown, &assets::SpriteSet::tailLeft}}}}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// Reversing: the way back is the snake's own neck. The move ends the game and draws nothing:
// only the old head is gone, and drawing it once more restores the picture of before.
struct Reversal {
  const char* name;
  std::vector<machine::Key> before;  // turns into the heading, one a tick
  machine::Key back;
};
void PrintTo(const Reversal& reversal, std::ostream* os) {
  *os << reversal.name;
}

class SnakeReversal : public SnakeTest, public ::testing::WithParamInterface<Reversal> {};

TEST_P(SnakeReversal, EndsTheGameWithoutDrawing) {
  startGame(1);
  for (const machine::Key key : GetParam().before) {
    press(key);
    ASSERT_TRUE(game::runTick(p));
  }
  const game::State before = p.state;
  const auto picture = hm.m.screen.pixels();
  press(GetParam().back);
  EXPECT_FALSE(game::runTick(p));
  EXPECT_EQ(p.state.aliveFlag, 0);
  EXPECT_EQ(p.state.headX, before.headX);
  EXPECT_EQ(p.state.headY, before.headY);
  EXPECT_EQ(p.state.headDirection, before.headDirection);
  EXPECT_EQ(p.state.pathString, before.pathString);
  EXPECT_EQ(p.state.appendUnit, before.appendUnit);
  EXPECT_TRUE(cellBlank(headCell().x, headCell().y));
  EXPECT_NE(hm.m.screen.pixels(), picture);
  game::drawHead(p, p.state.headX, p.state.headY, p.state.headDirection);
  EXPECT_EQ(hm.m.screen.pixels(), picture);
}

INSTANTIATE_TEST_SUITE_P(EveryHeading, SnakeReversal,
                         ::testing::Values(Reversal{"left", {}, keys::right},
                                           Reversal{"up", {keys::up}, keys::down},
                                           Reversal{"right", {keys::up, keys::right}, keys::left},
                                           Reversal{"down", {keys::down}, keys::up}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// Leaving the grid on each side, in every option: routes from the start that stay clear of
// option 4's walls. The last cell inside is reached, the next move collides.
struct Exit {
  const char* name;
  std::vector<Int> turns;  // the first moves; then straight on
  Point lastCell;
};
void PrintTo(const Exit& exit, std::ostream* os) {
  *os << exit.name;
}
const std::array<Exit, 4> exits{{{"top", {game::up}, {22, 0}},
                                 {"left", {game::up, game::left}, {0, 10}},
                                 {"right", {game::up, game::right}, {38, 10}},
                                 {"bottom", {game::down}, {22, 27}}}};

class SnakeLeavingTheGrid : public SnakeTest,
                            public ::testing::WithParamInterface<std::tuple<int, Exit>> {};

TEST_P(SnakeLeavingTheGrid, CollidesAtTheEdge) {
  const auto& [option, exit] = GetParam();
  startGame(option);
  std::size_t moves = 0;
  while (headCell() != exit.lastCell) {
    const Int d = moves < exit.turns.size() ? exit.turns[moves] : p.state.headDirection;
    ASSERT_TRUE(step(d)) << "stopped at " << headCell().x << "," << headCell().y;
    ASSERT_LT(++moves, 40u);
  }
  const Point last = headCell();
  EXPECT_FALSE(step(p.state.headDirection));
  EXPECT_EQ(headCell(), last);
  EXPECT_EQ(p.state.aliveFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOptionAndSide, SnakeLeavingTheGrid,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5),
                                            ::testing::ValuesIn(exits)),
                         [](const auto& testParam) {
                           return "option" + std::to_string(std::get<0>(testParam.param)) + "_" +
                                  std::get<1>(testParam.param).name;
                         });

// Under option 2 the gauge's end column is colour 2 on all its rows: below the last row it
// reads like food, yet the edge of the grid stops the snake.
TEST_F(SnakeTest, GaugeEndColumnUnderTheProbePointIsStillTheEdge) {
  startGame(2);
  const int probeX = game::probePoint(22, 28).x;
  while (p.state.timeLeft + 2 != probeX) game::timeStep(p);
  ASSERT_EQ(pixel(probeX, 174), 2);
  ASSERT_EQ(probe(22, 28), 2);
  for (int moves = 0; moves < 16; ++moves) ASSERT_TRUE(step(game::down));
  ASSERT_EQ(headCell(), (Point{22, 27}));
  EXPECT_FALSE(step(game::down));
  EXPECT_EQ(p.state.growthPending, 0);
  EXPECT_EQ(p.state.foodCount, 0);
}

// A snake of four cells in a square: the head's next cell is the tail's, which the tail
// would leave in the same tick, but the move is judged first.
TEST_F(SnakeTest, HeadDoesNotEnterTheTailsCell) {
  startGame(1);
  ASSERT_TRUE(step(game::left, /*grow=*/true));
  ASSERT_TRUE(step(game::up));
  ASSERT_TRUE(step(game::right));
  ASSERT_EQ(tailCell(), (Point{22, 11}));
  ASSERT_EQ(headCell(), (Point{22, 10}));
  EXPECT_FALSE(step(game::down));
  EXPECT_EQ(headCell(), (Point{22, 10}));
}

// A long zigzag to the left, growing in its first half: the tail retraces the head's cells
// exactly and the path string stays about a quarter of the snake long.
TEST_F(SnakeTest, TailRetracesTheHeadsPathWhileGrowing) {
  startGame(1);
  const std::array<Int, 4> zigzag{game::up, game::left, game::down, game::left};
  std::vector<Point> cells{{24, 11}, {23, 11}, {22, 11}};
  for (int move = 0; move < 32; ++move) {
    SCOPED_TRACE(move);
    const bool grow = move < 16;
    ASSERT_TRUE(step(zigzag[static_cast<std::size_t>(move % 4)], grow));
    cells.push_back(headCell());
    if (!grow) cells.erase(cells.begin());
    ASSERT_EQ(tailCell(), cells.front());
    // n cells have n - 1 links: tailDirection and n - 2 codes, four to a character, with the
    // first and last characters partly used.
    const std::size_t codes = cells.size() - 2;
    EXPECT_LE(p.state.pathString.size(), codes / 4 + 2);
  }
  EXPECT_EQ(headCell(), (Point{6, 11}));
}

}  // namespace
}  // namespace game_test
