// The cost of the game's own work: one tick of each option, and a whole option-2 game run
// headless (2,511 ticks on the virtual clock, so only the computing counts).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "assets/font.h"
#include "assets/sprites.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "game/play_field.h"
#include "machine/headless/virtual_clock.h"
#include "machine/machine.h"

namespace {

// The turns that keep the snake on a loop of 28 cells (columns 14 to 24, rows 7 to 11) from
// its start at column 22, heading left: up, right, down, left once a lap.
std::optional<machine::Key> turnAt(int tick) {
  switch ((tick - 1) % 28 + 1) {
    case 9:
      return machine::Key{0, 72};
    case 13:
      return machine::Key{0, 77};
    case 23:
      return machine::Key{0, 80};
    case 27:
      return machine::Key{0, 75};
    default:
      return std::nullopt;
  }
}

// A program on its own headless machine with the play field of `option` drawn.
struct Game {
  explicit Game(int option) {
    m.seedRandom(7);
    p.state.gameOption = static_cast<game::Int>(option);
    p.state.speedFactor = game::shippedSpeedFactor;
    for (std::size_t k = 1; k <= 5; ++k)
      p.state.recordLines[k] =
          "999 \xAF"
          "BENCH     01\xFA"
          "01\xFA"
          "87";
    game::drawPlayField(p);
  }
  machine::headless::VirtualClock clock;
  machine::Machine m{clock, assets::cp437Font()};
  game::Program p{m, {}, &assets::spriteSet()};
};

// One tick of the option's main loop; a game that ends is replaced outside the timing.
void oneTick(benchmark::State& state) {
  const int option = static_cast<int>(state.range(0));
  auto start = [option] {
    auto g = std::make_unique<Game>(option);
    game::setUpGame(g->p);
    return g;
  };
  std::unique_ptr<Game> g = start();
  int tick = 0;
  for (auto _ : state) {
    if (const auto key = turnAt(++tick)) g->m.keyPressed(*key);
    if (!game::runTick(g->p)) {
      state.PauseTiming();
      g = start();
      tick = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(oneTick)->DenseRange(1, 5)->ArgName("option");

// A whole option-2 game, set-up to time-up sound, steered by keys on the virtual clock.
void wholeOptionTwoGame(benchmark::State& state) {
  const machine::Time tick = (27 * game::shippedSpeedFactor + 1701) * game::pauseStep;
  const machine::Time firstTick = 1158 * machine::soundUnit;  // when the start tune lets go
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Game>(2);
    for (int t = 1; t <= 2511; ++t)
      if (const auto key = turnAt(t))
        g->clock.schedule(firstTick + (t - 1) * tick - tick / 2,
                          [&m = g->m, k = *key] { m.keyPressed(k); });
    state.ResumeTiming();
    game::playGame(g->p);
    if (g->p.state.timeLeft != 0) state.SkipWithError("the snake died before the time ran out");
  }
}
BENCHMARK(wholeOptionTwoGame)->Unit(benchmark::kMillisecond);

}  // namespace
