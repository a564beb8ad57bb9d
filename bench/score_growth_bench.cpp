// How the cost of an option-5 tick grows with the score. Each placement decision makes up to
// score + 1 attempts at random cells, and after a long game the field is full, so every
// attempt fails: the worst case, measured here at scores from 10 to the highest, 32,767. The
// snake goes round its 2 × 2 square, where food never lands; the score is set back after each
// tick so that every tick runs at the score asked for. And the whole game that gets there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/food.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "support/headless_program.h"
#include "support/keys.h"

namespace {

using testing_support::squareTurn;

// Option 5 with the snake in its square and food on every other free cell of the field.
struct CrowdedField : testing_support::HeadlessProgram {
  explicit CrowdedField(int score) : HeadlessProgram(0) {
    game::State& s = p.state;
    startGame(5);
    for (int tick = 0; tick < 4; ++tick) {
      hm.m.keyPressed(squareTurn(s.headDirection));
      game::runTick(p);
    }
    testing_support::fillWithFood(p);
    s.score = static_cast<game::Int>(score);
    // Past a score of 2000 every point plays the record fanfare, as in the game.
    s.recordScore = game::recordPassedScore;
  }
};

// One tick at the score; the ticks that made a placement decision (they drew a candidate
// cell) are timed apart from the others, and set against the pause of a tick.
void optionFiveTick(benchmark::State& state) {
  const auto score = static_cast<game::Int>(state.range(0));
  CrowdedField field(score);
  game::State& s = field.p.state;
  using Clock = std::chrono::steady_clock;
  double decisionSeconds = 0, otherSeconds = 0;
  double decisions = 0, others = 0;
  for (auto _ : state) {
    field.hm.m.keyPressed(squareTurn(s.headDirection));
    s.candidateX = -1;
    const auto start = Clock::now();
    const bool alive = game::runTick(field.p);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!alive) {
      state.SkipWithError("the snake left its square");
      break;
    }
    if (s.candidateX != -1) {
      decisionSeconds += seconds;
      ++decisions;
    } else {
      otherSeconds += seconds;
      ++others;
    }
    s.score = score;
    s.recordScore = game::recordPassedScore;
  }
  const double pause = machine::toSeconds(game::tickPause(5, game::shippedSpeedFactor));
  const double decision = decisions > 0 ? decisionSeconds / decisions : 0;
  state.counters["decision_us"] = 1e6 * decision;
  state.counters["plain_us"] = others > 0 ? 1e6 * otherSeconds / others : 0;
  state.counters["decision_of_pause_pct"] = 100 * decision / pause;
}
BENCHMARK(optionFiveTick)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(game::maxScore)
    ->ArgName("score")
    ->Unit(benchmark::kMicrosecond);

// A whole game of option 5 far longer than any player's: 200,000 ticks round the square from a
// score of 0, in which the field fills with food and the score climbs to its limit, 32,767,
// and stays there.
void longOptionFiveGame(benchmark::State& state) {
  constexpr int ticks = 200'000;
  std::unique_ptr<testing_support::HeadlessProgram> game;
  for (auto _ : state) {
    state.PauseTiming();
    game = std::make_unique<testing_support::HeadlessProgram>(0);
    game->startGame(5);
    state.ResumeTiming();
    const game::State& s = game->p.state;
    for (int tick = 0; tick < ticks; ++tick) {
      game->hm.m.keyPressed(squareTurn(s.headDirection));
      if (!game::runTick(game->p)) {
        state.SkipWithError("the snake left its square");
        break;
      }
    }
    if (s.score != game::maxScore) state.SkipWithError("the score did not reach its limit");
  }
  state.counters["ticks"] = ticks;
}
BENCHMARK(longOptionFiveGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
