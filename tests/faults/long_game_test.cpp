// Games far longer or busier than any player's: the score at its 16-bit limit and a flood of
// keys within one tick.
#include <gtest/gtest.h>

#include "faults/fault_fixture.h"
#include "game/food.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "game/snake.h"
#include "records/end_of_game.h"

namespace faults {
namespace {

// Option 5 steered round the 2 × 2 square for 200,000 ticks: the field fills with food, every
// placement decision still scores, and the score stops at 32,767 instead of wrapping round;
// the game goes on all the while and its record line holds the highest score it can show.
TEST(LongGame, OptionFiveScoreStopsAtItsLimitAfter200000Ticks) {
  HeadlessProgram game(0);
  game.p.state.playerName = "MARATHON ";
  game.startGame(5);
  const game::State& s = game.p.state;
  game::Int highest = 0;
  int ticks = 0;
  for (; ticks < 200'000; ++ticks) {
    game.hm.m.keyPressed(squareTurn(s.headDirection));
    if (!game::runTick(game.p)) break;
    ASSERT_GE(s.score, highest) << "the score fell at tick " << ticks;
    highest = s.score;
  }
  EXPECT_EQ(ticks, 200'000) << "the snake died in its square";
  EXPECT_EQ(s.score, game::maxScore);
  EXPECT_EQ(s.recordsChanged, 1);

  // Without keys the snake leaves its square and meets food or the frame.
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

  const machine::Time tick = (27 * game::shippedSpeedFactor + 1701) * game::pauseStep;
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
