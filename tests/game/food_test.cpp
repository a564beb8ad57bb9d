// Food and points: placement, eating and growth, option 5's rules, the record fanfare.
#include "game/food.h"

#include "game/snake.h"
#include "game_test_fixture.h"
#include "machine/conversions.h"

namespace game_test {
namespace {

using game::Point;

// Checks where food lands, how eating and points change the game state, and what addPoint sounds.
// The placement tests copy the random generator, work out from the copy which places the next
// spawnFood call will try, and compare state, pixels or the next draw with that forecast. The
// eating tests draw an item on the snake's path and set foodCount by hand, because the drawing
// helpers leave the count alone. Score and count are set after startGame, which begins them
// afresh.
class FoodTest : public GameTest {
 protected:
  // A copy of the machine's generator: what the next draws will be.
  struct Forecast {
    machine::Random random;
    // Advances only this copy; a draw of 0.5 with n = 39 gives 19.5, rounded down to 19.
    int next(int n) { return static_cast<int>(machine::roundDown(n * random.unit())); }
    // The top-left pixel of the next candidate place.
    Point candidate() {
      // x has to be drawn before y, as spawnFood does, or the forecast goes wrong. Column 21 and
      // row 11 give the pixel (173, 70).
      const int x = next(39) * 8 + 5;
      return {x, next(28) * 6 + 4};
    }
  };
  Forecast forecast() const { return {hm.m.random}; }
  // Calls spawnFood until its next call will make a placement decision.
  void skipToDecision() {
    // A first draw of 0 out of 5 marks a decision. Calls with other draws are spent here and must
    // leave foodCount alone; the cap of 100 turns an endless search into a failure.
    for (int calls = 0; forecast().next(5) != 0; ++calls) {
      ASSERT_LT(calls, 100);
      const int items = p.state.foodCount;
      game::spawnFood(p);
      ASSERT_EQ(p.state.foodCount, items);
    }
  }
  // Takes cell indexes, so (21, 11) lands on pixel (173, 70). The drawing is an xor: a second item
  // on the same place would wipe out the first.
  void putFood(int i, int j) {
    hm.m.putSprite(5 + 8 * i, 4 + 6 * j, sprites().food, machine::SpriteAction::xorAction);
  }
  void putFoodAt(Point topLeft) {
    hm.m.putSprite(topLeft.x, topLeft.y, sprites().food, machine::SpriteAction::xorAction);
  }
  // Counts from the picture, independently of foodCount: colour 2 at a cell's probe point means
  // food, while the snake shows 3.
  int itemsOnField() const {
    int items = 0;
    for (int j = 0; j < 28; ++j)
      for (int i = 0; i < 39; ++i) items += probe(i, j) == 2;
    return items;
  }
  std::size_t tonesOf(int frequency) const {
    std::size_t n = 0;
    for (const auto& e : tones.entries) n += e.frequency == frequency;
    return n;
  }
};

TEST_F(FoodTest, ScoreZeroGivesOneAttemptAndATakenCellPlacesNothing) {
  startGame(1);
  skipToDecision();
  Forecast f = forecast();
  // Spends the decision draw, so that the copy stands at the candidate's x.
  f.next(5);
  const Point only = f.candidate();
  if (hm.m.pixelColour(only.x + 2, only.y + 2) == 0) putFoodAt(only);  // the one cell is taken
  const double after = f.random.unit();
  const int items = itemsOnField();
  game::spawnFood(p);
  EXPECT_EQ(p.state.foodCount, 0);
  EXPECT_EQ(itemsOnField(), items);
  EXPECT_EQ(hm.m.random.unit(), after);  // three draws, no more
}

TEST_F(FoodTest, AttemptsGrowWithTheScoreAndTheFirstFreeCellTakesTheItem) {
  startGame(1);
  // The tries are score + 1, so 4 allows five.
  p.state.score = 4;
  skipToDecision();
  Forecast f = forecast();
  f.next(5);
  std::vector<Point> candidates;
  for (int k = 0; k < 5; ++k) candidates.push_back(f.candidate());
  // Blocks the first four candidates. The test for colour 0 matters when two of them coincide,
  // since a second xor would free the cell again.
  for (int k = 0; k < 4; ++k)
    if (hm.m.pixelColour(candidates[k].x + 2, candidates[k].y + 2) == 0) putFoodAt(candidates[k]);
  ASSERT_EQ(hm.m.pixelColour(candidates[4].x + 2, candidates[4].y + 2), 0)
      << "the seed puts the fifth candidate on a taken cell";
  const int before = itemsOnField();
  game::spawnFood(p);
  EXPECT_EQ(p.state.foodCount, 1);
  EXPECT_EQ(itemsOnField(), before + 1);
  EXPECT_EQ(p.state.candidateX, candidates[4].x);
  EXPECT_EQ(p.state.candidateY, candidates[4].y);
  EXPECT_TRUE(shows(candidates[4].x, candidates[4].y, sprites().food));
  // One decision draw and five pairs make eleven draws, and the machine must have used exactly
  // those.
  EXPECT_EQ(hm.m.random.unit(), f.random.unit());
}

TEST_F(FoodTest, TenItemsStopPlacementOutsideOptionFive) {
  for (const int option : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(option);
    startGame(option);
    // These ten items are not drawn: the limit depends on foodCount, not on the picture.
    p.state.foodCount = 10;
    skipToDecision();
    Forecast f = forecast();
    f.next(5);
    game::spawnFood(p);
    if (option == 5) {
      EXPECT_GE(p.state.foodCount, 10);
      EXPECT_EQ(p.state.score, 1);
    } else {
      EXPECT_EQ(p.state.foodCount, 10);
      EXPECT_EQ(hm.m.random.unit(), f.random.unit());  // the decision draw only
      p.state.foodCount = 9;                           // one eaten: placement resumes
      p.state.score = 50;                              // with tries enough to find a free cell
      // The spawnFood call above used up its decision draw, so another has to be found.
      skipToDecision();
      game::spawnFood(p);
      EXPECT_EQ(p.state.foodCount, 10);
    }
  }
}

TEST_F(FoodTest, AnItemGivesThreeCellsAndThreePoints) {
  startGame(1);
  putFood(21, 11);  // right in front of the head
  p.state.foodCount = 1;
  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.foodCount, 0);
  // The eating tick pays one cell and one point at once; the other two follow in the next two
  // ticks.
  EXPECT_EQ(p.state.growthPending, 2);
  EXPECT_EQ(p.state.score, 1);
  // Head and food mixed by the xor for one tick.
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(pixel(173 + i, 70 + j),
                sprites().headLeft.colourAt(1 + i, 1 + j) ^ sprites().food.colourAt(i, j));
  ASSERT_TRUE(game::runTick(p));
  EXPECT_TRUE(shows(172, 70, sprites().bodyHorizontal));
  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.score, 3);
  EXPECT_EQ(p.state.growthPending, 0);
  EXPECT_EQ(p.state.tailX, 196);  // the tail stood still for three ticks
  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.tailX, 188);
  // Four ticks of 8 pixels: 180 - 32 = 148.
  EXPECT_EQ(p.state.headX, 148);
  EXPECT_EQ(p.state.score, 3);
  EXPECT_EQ(tonesOf(80), 3u);
}

TEST_F(FoodTest, DeathWithinTwoTicksOfEatingLosesTheRestOfThePoints) {
  startGame(1);
  putFood(21, 11);
  p.state.foodCount = 1;
  ASSERT_TRUE(game::runTick(p));
  // The snake is heading left, so this turns it into its own neck. The fatal tick neither scores
  // nor lowers growthPending.
  press(keys::right);
  EXPECT_FALSE(game::runTick(p));
  EXPECT_EQ(p.state.score, 1);
  EXPECT_EQ(p.state.growthPending, 2);
}

TEST_F(FoodTest, FoodIsDeadlyInOptionFive) {
  startGame(5);
  putFood(21, 11);
  p.state.foodCount = 1;
  EXPECT_FALSE(game::runTick(p));
  EXPECT_EQ(p.state.foodCount, 1);
  EXPECT_EQ(p.state.growthPending, 0);
}

TEST_F(FoodTest, OptionFivePilesUpAndScoresEveryDecision) {
  startGame(5);
  int decisions = 0;
  for (int call = 0; call < 400; ++call) {
    // Must be read before spawnFood, which moves the generator on.
    const bool decision = forecast().next(5) == 0;
    const int score = p.state.score, items = p.state.foodCount;
    game::spawnFood(p);
    decisions += decision;
    EXPECT_EQ(p.state.score, score + (decision ? 1 : 0));
    EXPECT_GE(p.state.foodCount, items);
  }
  EXPECT_EQ(p.state.score, decisions);
  EXPECT_GT(p.state.foodCount, 10);
  // Equal numbers show that no item was xored over another, which would erase it while it still
  // counted.
  EXPECT_EQ(itemsOnField(), p.state.foodCount);
  // With no free cell left a decision places nothing and still scores.
  hm.m.screen.fillBox(4, 4, 315, 171, 3);
  // The box covers 39 columns of 8 pixels and 28 rows of 6, starting at (4, 4), so every candidate
  // is taken.
  skipToDecision();
  const int items = p.state.foodCount;
  game::spawnFood(p);
  EXPECT_EQ(p.state.foodCount, items);
  EXPECT_EQ(p.state.score, decisions + 1);
}

TEST_F(FoodTest, TheSnakeStaysThreeCellsLongInOptionFive) {
  startGame(5);
  press(keys::up);
  // Nine ticks up bring the head from row 11 to row 2, still inside the field.
  for (int tick = 0; tick < 9; ++tick) ASSERT_TRUE(game::runTick(p));
  int snakeCells = 0;
  for (int j = 0; j < 28; ++j)
    for (int i = 0; i < 39; ++i) snakeCells += probe(i, j) == 3;
  EXPECT_EQ(snakeCells, 3);
  EXPECT_EQ(p.state.growthPending, 0);
}

TEST_F(FoodTest, FanfareAtTheFirstPointPastTheRecord) {
  // Set before startGame, which takes recordScore from the line of the chosen option.
  p.state.recordLines[1] = recordLine(2);
  startGame(1);
  ASSERT_EQ(p.state.recordScore, 2);
  game::addPoint(p);
  game::addPoint(p);
  EXPECT_EQ(p.state.recordsChanged, 0);
  EXPECT_EQ(tonesOf(80), 2u);
  const std::size_t before = tones.entries.size();
  game::addPoint(p);
  EXPECT_EQ(p.state.score, 3);
  EXPECT_EQ(p.state.recordsChanged, 1);
  // The score to beat is now 2000, so the fourth point sounds the plain tone again.
  EXPECT_EQ(p.state.recordScore, 2000);
  ASSERT_EQ(tones.entries.size(), before + 240);
  EXPECT_EQ(tones.entries[before].frequency, 262);  // C of octave 2 first
  EXPECT_EQ(tones.entries.back().frequency, 0);     // B of octave 6's silence last
  game::addPoint(p);
  EXPECT_EQ(tones.entries.size(), before + 241);
  EXPECT_EQ(tones.entries.back().frequency, 80);
  EXPECT_EQ(p.state.recordsChanged, 1);
}

TEST_F(FoodTest, RecordOfZeroFallsAtTheFirstPointAndPointsPast2000PassAgain) {
  p.state.recordLines[2] = recordLine(0);
  startGame(2);
  const std::size_t start = tones.entries.size();
  game::addPoint(p);
  EXPECT_EQ(p.state.recordsChanged, 1);
  EXPECT_EQ(tones.entries.size(), start + 240);
  // With recordScore at 2000 since the first point, 2000 adds one tone and 2001 the 240 entries
  // again: 241 + 240 = 481.
  p.state.score = 1999;
  game::addPoint(p);  // 2000 does not pass 2000
  EXPECT_EQ(tones.entries.size(), start + 241);
  game::addPoint(p);  // 2001 does
  EXPECT_EQ(tones.entries.size(), start + 481);
}

TEST_F(FoodTest, ScoreStopsAtItsHighestValue) {
  startGame(5);
  p.state.score = 32766;
  game::addPoint(p);
  EXPECT_EQ(p.state.score, 32767);
  const auto picture = hm.m.screen.pixels();
  // Read after the first point, so that only the point at the limit is measured: it sounds the
  // plain tone and no fanfare.
  const std::size_t before = tones.entries.size();
  game::addPoint(p);
  EXPECT_EQ(p.state.score, 32767);
  EXPECT_EQ(hm.m.screen.pixels(), picture);
  ASSERT_EQ(tones.entries.size(), before + 1);
  EXPECT_EQ(tones.entries.back().frequency, 80);
}

}  // namespace
}  // namespace game_test
