// Games far longer or busier than any player's: the score at its 16-bit limit and a flood of
// keys within one tick.
#include <gtest/gtest.h>

#include "game/food.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "game/snake.h"
#include "records/end_of_game.h"
#include "support/headless_program.h"
#include "support/keys.h"

namespace faults {
namespace {

using testing_support::HeadlessProgram;
using testing_support::squareTurn;

// Option 5 at the end of a game far longer than any player's: the snake goes round the 2 × 2
// square, the rest of the field is covered with food, and the score stands a few points below
// its 16-bit limit. Every placement decision still scores although no cell is free, the score
// stops at 32,767 instead of wrapping round, the ticks keep their pace there, and the record
// line holds the highest score it can show. (The whole game from a score of 0, 200,000 ticks,
// is a benchmark.)
TEST(LongGame, OptionFiveScoreStopsAtItsLimitAndTheRecordShows999) {
  HeadlessProgram game(0);
  game.p.state.playerName = "MARATHON ";
  game.startGame(5);
  const game::State& s = game.p.state;
  const auto tick = [&] {
    game.hm.m.keyPressed(squareTurn(s.headDirection));
    return game::runTick(game.p);
  };
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(tick());
  testing_support::fillWithFood(game.p);
  game.p.state.score = game::maxScore - 20;

  while (s.score < game::maxScore) {
    const game::Int before = s.score;
    const game::Int foodBefore = s.foodCount;
    game.p.state.candidateX = -1;
    ASSERT_TRUE(tick()) << "the snake died in its square at a score of " << before;
    const bool decided = s.candidateX != -1;
    EXPECT_EQ(s.score, before + (decided ? 1 : 0)) << "a tick at a score of " << before;
    EXPECT_EQ(s.foodCount, foodBefore) << "food was placed on a full field";
  }
  EXPECT_EQ(s.recordsChanged, 1);

  // At the limit the points are no longer counted, and without the record fanfare every tick
  // lasts exactly its pause.
  const machine::Time pause = game::tickPause(5, game::shippedSpeedFactor);
  int decisions = 0;
  for (int ticks = 0; ticks < 200; ++ticks) {
    game.p.state.candidateX = -1;
    const machine::Time start = game.hm.m.now();
    ASSERT_TRUE(tick()) << "the snake died in its square at the limit";
    EXPECT_EQ(game.hm.m.now() - start, pause) << "tick " << ticks << " at the limit";
    ASSERT_EQ(s.score, game::maxScore);
    if (s.candidateX != -1) ++decisions;
  }
  EXPECT_GT(decisions, 10) << "too few placement decisions at the limit to show anything";

  // Without keys the snake leaves its square and meets food.
  int ticksAfter = 0;
  while (game::runTick(game.p)) ASSERT_LT(++ticksAfter, 100);
  game::playEndSequence(game.p);
  records::endGame(game.p);
  EXPECT_EQ(s.recordLines[5].substr(0, 14), "999 \xAFMARATHON ");
}

// 10,000 keys in one tick: the buffer keeps the first 15 in order and drops the others, one
// key is taken per tick, and the game goes on at its pace.
TEST(KeyFlood, TenThousandKeysInOneTickKeepTheFirstFifteen) {
  HeadlessProgram game;
  game.startGame(1);
  const game::State& s = game.p.state;
  ASSERT_TRUE(game::runTick(game.p));
  // Lower-case letters and "0".."9" never steer: the snake keeps going left.
  const std::string keys = "abcdefghijklmnopqrstuvwxyz";
  for (int k = 0; k < 10'000; ++k) {
    game.hm.m.keyPressed({static_cast<std::uint8_t>(keys[k % keys.size()]), 0});
  }
  EXPECT_EQ(game.hm.m.keyboard.waiting(), machine::Keyboard::capacity);

  const machine::Time tick = game::tickPause(1, game::shippedSpeedFactor);
  for (std::size_t k = 0; k < machine::Keyboard::capacity; ++k) {
    const machine::Time before = game.hm.m.now();
    ASSERT_TRUE(game::runTick(game.p)) << "the game ended at key " << k;
    EXPECT_EQ(s.keyText, std::string(1, keys[k]));
    EXPECT_EQ(game.hm.m.now() - before, tick) << "a tick with a full buffer lost its pace";
  }
  ASSERT_TRUE(game::runTick(game.p));
  EXPECT_EQ(s.keyText, "") << "a key beyond the fifteenth was kept";
  EXPECT_EQ(s.headDirection, game::left);
}

}  // namespace
}  // namespace faults
