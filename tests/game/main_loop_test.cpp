// One game: set-up, the pace of the ticks, option 2's gauge and time-up, the death animation.
#include "game/main_loop.h"

#include "game/pace.h"
#include "game/snake.h"
#include "game_test_fixture.h"

namespace game_test {
namespace {

using machine::Time;

// The start tune holds set-up until its last silence starts, 1158 sound units in.
constexpr Time startTuneHold = 1158 * machine::soundUnit;

class MainLoopTest : public GameTest {
 protected:
  // The length of every wait from now on.
  std::vector<Time>& recordWaits() {
    hm.clock.onWait([this](Time until) { waits.push_back(until - hm.clock.now()); });
    return waits;
  }
  // True when `wanted` appear among `all` in this order (other waits may come between).
  static bool inOrder(const std::vector<Time>& all, const std::vector<Time>& wanted) {
    std::size_t k = 0;
    for (const Time t : all)
      if (k < wanted.size() && t == wanted[k]) ++k;
    return k == wanted.size();
  }
  std::vector<Time> waits;
};

TEST_F(MainLoopTest, SetUpStartsEveryGameAfresh) {
  p.state.recordLines[4] = recordLine(17);
  p.state.gameOption = 4;
  game::drawPlayField(p);
  // What a previous game may have left.
  p.state.score = 55;
  p.state.foodCount = 7;
  p.state.growthPending = 2;
  p.state.aliveFlag = 0;
  p.state.pathString = "xyz";
  p.state.headDirection = game::down;
  game::setUpGame(p);
  const game::State& s = p.state;
  EXPECT_TRUE(s.gameInProgress);
  EXPECT_EQ(s.headX, 180);
  EXPECT_EQ(s.headY, 70);
  EXPECT_EQ(s.tailX, 196);
  EXPECT_EQ(s.tailY, 70);
  EXPECT_EQ(s.headDirection, game::left);
  EXPECT_EQ(s.tailDirection, game::left);
  EXPECT_EQ(pathCodes(), (std::vector<int>{32}));
  EXPECT_EQ(s.appendUnit, 64);
  EXPECT_EQ(s.decodeUnit, 16);
  EXPECT_EQ(s.foodCount, 0);
  EXPECT_EQ(s.growthPending, 0);
  EXPECT_EQ(s.aliveFlag, 1);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.recordScore, 17);
  EXPECT_TRUE(shows(180, 69, sprites().headLeft));
  EXPECT_TRUE(shows(188, 70, sprites().bodyHorizontal));
  EXPECT_TRUE(shows(196, 70, sprites().tailLeft));
  // The start tune: 14 entries in foreground mode, the game held until its last one starts.
  ASSERT_EQ(tones.entries.size(), 14u);
  EXPECT_EQ(tones.entries.front().frequency, 523);
  EXPECT_EQ(hm.m.now(), startTuneHold);
  EXPECT_FALSE(hm.m.tones.foreground());
}

struct Pace {
  int option, speedFactor, steps;
};
void PrintTo(const Pace& pace, std::ostream* os) {
  *os << "option " << pace.option << ", speed " << pace.speedFactor;
}

class TickPace : public MainLoopTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(TickPace, TickLastsItsCountedPause) {
  const Pace& pace = GetParam();
  p.state.speedFactor = static_cast<game::Int>(pace.speedFactor);
  startGame(pace.option);
  for (int tick = 0; tick < 3; ++tick) {
    const Time start = hm.m.now();
    ASSERT_TRUE(game::runTick(p));
    EXPECT_EQ(hm.m.now() - start, pace.steps * game::pauseStep);
  }
}

INSTANTIATE_TEST_SUITE_P(OptionsAndSpeeds, TickPace,
                         ::testing::Values(Pace{1, 40, 2781}, Pace{2, 40, 2781}, Pace{3, 40, 1081},
                                           Pace{4, 40, 2781}, Pace{5, 40, 2781}, Pace{1, 0, 1701},
                                           Pace{3, 0, 801}, Pace{2, 255, 8586},
                                           Pace{3, 255, 2586}));

// With the shipped speed byte the game is playable: over a minute of play, steered round the
// 2 × 2 square, the snake moves about nine cells a second, and about 23 in option 3.
struct Speed {
  int option;
  double cellsPerSecond;
};

class ShippedSpeed : public MainLoopTest, public ::testing::WithParamInterface<Speed> {};

TEST_P(ShippedSpeed, MovesTheSnakeAtAPlayablePace) {
  startGame(GetParam().option);
  const Time start = hm.m.now();
  int cells = 0;
  while (hm.m.now() - start < machine::fromMilliseconds(60'000)) {
    const game::Point before = headCell();
    press(testing_support::squareTurn(p.state.headDirection));
    ASSERT_TRUE(game::runTick(p));
    ASSERT_NE(headCell(), before);
    ++cells;
  }
  EXPECT_NEAR(cells / machine::toSeconds(hm.m.now() - start), GetParam().cellsPerSecond, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Options, ShippedSpeed, ::testing::Values(Speed{1, 8.94}, Speed{3, 23.0}),
                         [](const auto& speed) {
                           return "option" + std::to_string(speed.param.option);
                         });

TEST_F(MainLoopTest, FirstGaugeStepDrawsTheEndMarkAt315) {
  startGame(2);
  for (int tick = 1; tick <= 6; ++tick) ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.timeLeft, 314);
  EXPECT_EQ(pixel(315, 173), 2);
  EXPECT_EQ(pixel(315, 174), 3);
  const std::size_t before = tones.entries.size();
  ASSERT_TRUE(game::runTick(p));  // the eighth timeStep, set-up's included
  EXPECT_EQ(p.state.timeLeft, 313);
  EXPECT_EQ(p.state.timeTick, 0);
  for (int y = 173; y <= 175; ++y) EXPECT_EQ(pixel(315, y), 2) << y;
  EXPECT_EQ(pixel(316, 173), 0);
  EXPECT_EQ(pixel(316, 174), 1);
  EXPECT_EQ(pixel(316, 175), 0);
  EXPECT_EQ(pixel(314, 174), 3);
  ASSERT_EQ(tones.entries.size(), before + 1);
  EXPECT_EQ(tones.entries.back().frequency, 50);
  EXPECT_EQ(tones.entries.back().units, 6);
  for (int tick = 1; tick <= 8; ++tick) ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.timeLeft, 312);
  EXPECT_EQ(pixel(314, 174), 2);
  EXPECT_EQ(pixel(315, 174), 1);
}

TEST_F(MainLoopTest, TimeStepOnlyShowsTheClockWithoutAGauge) {
  startGame(1);
  hm.m.locate(5, 7);
  game::timeStep(p);
  const auto picture = hm.m.screen.pixels();
  for (int call = 0; call < 16; ++call) game::timeStep(p);
  EXPECT_EQ(p.state.timeLeft, 0);
  EXPECT_EQ(p.state.aliveFlag, 1);
  EXPECT_EQ(hm.m.screen.pixels(), picture);  // the same second
  EXPECT_EQ(hm.m.cursorRow(), 5);
  EXPECT_EQ(hm.m.cursorColumn(), 7);
}

// A whole game of option 2 steered round a loop of 28 cells (columns 14 to 24, rows 7 to 11),
// keys pressed half a tick before the tick that reads them.
TEST_F(MainLoopTest, OptionTwoEndsAfter2511TicksWithTheTimeUpSound) {
  p.state.gameOption = 2;
  game::drawPlayField(p);
  const Time tick = 2781 * game::pauseStep;
  const auto keyAt = [&](int tickNumber, machine::Key key) {
    hm.clock.schedule(startTuneHold + (tickNumber - 1) * tick - tick / 2,
                      [this, key] { press(key); });
  };
  for (int lap = 0; lap * 28 + 9 <= 2511; ++lap) {
    keyAt(lap * 28 + 9, keys::up);
    keyAt(lap * 28 + 13, keys::right);
    keyAt(lap * 28 + 23, keys::down);
    keyAt(lap * 28 + 27, keys::left);
  }
  game::playGame(p);
  EXPECT_FALSE(p.state.gameInProgress);
  EXPECT_EQ(p.state.timeLeft, 0);
  EXPECT_EQ(p.state.aliveFlag, 0);
  EXPECT_EQ(hm.m.now(), startTuneHold + 2511 * tick);
  // The gauge is spent down to its end column at x = 2.
  for (int y = 173; y <= 175; ++y) EXPECT_EQ(pixel(2, y), 2);
  EXPECT_EQ(pixel(3, 174), 1);
  // No blinking: nothing in foreground mode after the start tune; the head stays drawn.
  std::size_t gaugeSteps = 0;
  for (std::size_t k = 14; k < tones.entries.size(); ++k) {
    EXPECT_FALSE(tones.entries[k].foreground) << k;
    gaugeSteps += tones.entries[k].frequency == 50;
  }
  EXPECT_EQ(gaugeSteps, 314u);
  const int d = p.state.headDirection;
  const int hx = p.state.headX - (d == game::up || d == game::down ? 1 : 0);
  const int hy = p.state.headY - (d == game::down ? 0 : 1);
  const machine::Sprite* heads[] = {&sprites().headUp, &sprites().headRight, &sprites().headLeft,
                                    &sprites().headDown};
  EXPECT_TRUE(shows(hx, hy, *heads[d]));
  // The time-up sound: 62 entries queued at the end.
  ASSERT_GE(tones.entries.size(), 62u);
  for (std::size_t k = tones.entries.size() - 62; k < tones.entries.size(); k += 2) {
    EXPECT_EQ(tones.entries[k].frequency, 37);
    EXPECT_EQ(tones.entries[k].units, 6);
    EXPECT_EQ(tones.entries[k + 1].frequency, 300);
    EXPECT_EQ(tones.entries[k + 1].units, 32);
  }
}

// The head of the snake as the tone of each step of the death animation begins.
class HeadWatch : public machine::AudioSink {
 public:
  HeadWatch(const machine::Machine& m, int x, int y) : m_(m), x_(x), y_(y) {}
  void schedule(const machine::ToneEntry& entry) override {
    if (entry.foreground) seen.push_back(m_.pixelColour(x_, y_) != 0);
  }
  void silenceFrom(Time) override {}
  std::vector<bool> seen;

 private:
  const machine::Machine& m_;
  int x_, y_;
};

class DeathAnimation : public MainLoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeathAnimation, HeadBlinks31TimesWithRisingTonesAndShorteningPauses) {
  const int option = GetParam();
  startGame(option);
  ASSERT_TRUE(game::runTick(p));
  ASSERT_TRUE(game::runTick(p));
  const auto picture = hm.m.screen.pixels();
  press(keys::right);  // back into the neck
  ASSERT_FALSE(game::runTick(p));
  // The tip of headLeft, on the cell's middle row at its left edge.
  HeadWatch watch(hm.m, p.state.headX, p.state.headY + 2);
  ASSERT_EQ(pixel(p.state.headX, p.state.headY + 2), 0);
  hm.m.tones.addSink(&watch);
  const std::size_t before = tones.entries.size();
  recordWaits();
  game::playEndSequence(p);
  EXPECT_FALSE(p.state.gameInProgress);
  ASSERT_EQ(tones.entries.size(), before + 31);
  std::vector<Time> pauses;
  for (int i = 1; i <= 31; ++i) {
    const machine::ToneEntry& e = tones.entries[before + static_cast<std::size_t>(i) - 1];
    EXPECT_EQ(e.frequency, 80 * i);
    EXPECT_EQ(e.units, 32);
    EXPECT_TRUE(e.foreground);
    EXPECT_EQ(watch.seen[static_cast<std::size_t>(i) - 1], i % 2 == 0) << i;
    pauses.push_back((9 * 40 - 30 * i + 1400 + 1) * game::pauseStep);
  }
  EXPECT_TRUE(inOrder(waits, pauses));
  // Left visible: the field is as it was before the fatal tick.
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(hm.m.screen.pixels()[y * 320 + x], picture[y * 320 + x]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(PlainAndTimedOptions, DeathAnimation, ::testing::Values(1, 2));

}  // namespace
}  // namespace game_test
