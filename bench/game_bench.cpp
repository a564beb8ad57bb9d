// The cost of the game's own work: one tick of each option, and a whole option-2 game run
// headless (2,511 ticks on the virtual clock, so only the computing counts).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "game/main_loop.h"
#include "game/pace.h"
#include "support/headless_program.h"
#include "support/keys.h"

namespace {

using testing_support::HeadlessProgram;
namespace keys = testing_support::keys;

// The turns that keep the snake on a loop of 28 cells (columns 14 to 24, rows 7 to 11) from
// its start at column 22, heading left: up, right, down, left once a lap.
std::optional<machine::Key> turnAt(int tick) {
  switch ((tick - 1) % 28 + 1) {
    case 9:
      return keys::up;
    case 13:
      return keys::right;
    case 23:
      return keys::down;
    case 27:
      return keys::left;
    default:
      return std::nullopt;
  }
}

// One tick of the option's main loop; a game that ends is replaced outside the timing.
void oneTick(benchmark::State& state) {
  const int option = static_cast<int>(state.range(0));
  auto start = [option] {
    auto g = std::make_unique<HeadlessProgram>();
    g->startGame(option);
    return g;
  };
  std::unique_ptr<HeadlessProgram> g = start();
  int tick = 0;
  for (auto _ : state) {
    if (const auto key = turnAt(++tick)) g->hm.m.keyPressed(*key);
    if (!game::runTick(g->p)) {
      state.PauseTiming();
      g = start();
      tick = 0;
      state.ResumeTiming();
    }
  }
  // The pause the tick's work is set against, in timer periods.
  state.counters["pause_periods"] =
      static_cast<double>(game::tickPause(option, game::shippedSpeedFactor));
}
BENCHMARK(oneTick)->DenseRange(1, 5)->ArgName("option");

// A whole option-2 game, set-up to time-up sound, steered by keys on the virtual clock.
void wholeOptionTwoGame(benchmark::State& state) {
  const machine::Time tick = game::tickPause(2, game::shippedSpeedFactor);
  const machine::Time firstTick = 1158 * machine::soundUnit;  // when the start tune lets go
  std::unique_ptr<HeadlessProgram> g;
  for (auto _ : state) {
    state.PauseTiming();
    g = std::make_unique<HeadlessProgram>();  // the last game's directory goes here, untimed
    g->drawField(2);
    for (int t = 1; t <= 2511; ++t)
      if (const auto key = turnAt(t))
        g->hm.clock.schedule(firstTick + (t - 1) * tick - tick / 2,
                             [&m = g->hm.m, k = *key] { m.keyPressed(k); });
    state.ResumeTiming();
    game::playGame(g->p);
    if (g->p.state.timeLeft != 0) state.SkipWithError("the snake died before the time ran out");
  }
}
BENCHMARK(wholeOptionTwoGame)->Unit(benchmark::kMillisecond);

}  // namespace
