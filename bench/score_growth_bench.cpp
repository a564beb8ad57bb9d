// How the cost of an option-5 tick grows with the score. Each placement decision makes up to
// score + 1 attempts at random cells, and after a long game the field is full, so every
// attempt fails: the worst case, measured here at scores from 10 to the highest, 32,767. The
// snake goes round its 2 × 2 square, where food never lands; the score is set back after each
// tick so that every tick runs at the score asked for.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_support.h"
#include "game/food.h"
#include "game/main_loop.h"

namespace {

// Option 5 with the snake in its square and food on every other free cell of the field.
struct CrowdedField : bench::HeadlessGame {
  explicit CrowdedField(int score) : HeadlessGame(5, 0) {
    game::State& s = p.state;
    game::setUpGame(p);
    for (int tick = 0; tick < 4; ++tick) {
      m.keyPressed(bench::squareTurn(s.headDirection));
      game::runTick(p);
    }
    for (int i = 0; i < 39; ++i) {
      for (int j = 0; j < 28; ++j) {
        const bool square = (i == 22 || i == 23) && (j == 11 || j == 12);
        const game::Point probe = game::probePoint(i, j);
        if (square || m.pixelColour(probe.x, probe.y) != 0) continue;
        const game::Point cell = game::cellOrigin(i, j);
        m.putSprite(cell.x + 1, cell.y, p.sprites->food, machine::SpriteAction::xorAction);
        ++s.foodCount;
      }
    }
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
    field.m.keyPressed(bench::squareTurn(s.headDirection));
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
  const double pause = machine::toSeconds((27 * game::shippedSpeedFactor + 1701) * game::pauseStep);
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

}  // namespace
