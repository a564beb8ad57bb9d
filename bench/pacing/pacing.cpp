// The pace on the real clock: options 1 and 3 played in the window for 300 ticks each, the
// snake going round its 2 × 2 square, and every tick's real period set against its designed
// length. Needs a display (scripts/bench.sh runs it under Xvfb). Prints one line per option:
//
//   pacing option=1 ticks=300 designed_ms=111.876 mean_ms=... mean_error_pct=...
//          p99_deviation_ms=... worst_deviation_ms=... p99_late_ms=...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "assets/font.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "game/play_field.h"
#include "hosts/real_timeline.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/wall_clock.h"
#include "support/keys.h"
#include "support/records_text.h"

namespace {

namespace sdl = hosts::sdl;

constexpr int measuredTicks = 300;

// The designed length of a tick of `option` in seconds: its counted pause, the tick's only wait
// while the snake eats nothing.
double designedTick(int option) {
  return machine::toSeconds(game::tickPause(option, game::shippedSpeedFactor));
}

// When the ticks of a game ended in real time, and how late after their real deadline.
struct TickEnds {
  std::vector<double> at, late;  // seconds
};

// One game of `option` on the window's clock: measuredTicks + 1 ticks after the first.
TickEnds tickEnds(machine::Machine& m, const hosts::RealTimeline& timeline, int option) {
  game::Program p{m, {}, &assets::spriteSet()};
  game::State& s = p.state;
  s.gameOption = static_cast<game::Int>(option);
  s.speedFactor = game::shippedSpeedFactor;
  s.playerName = machine::blanks(9);
  for (std::size_t k = 1; k <= 5; ++k) s.recordLines[k] = testing_support::recordLine(999);
  game::drawPlayField(p);
  game::setUpGame(p);
  TickEnds ends;
  for (int tick = 0; tick <= measuredTicks + 1; ++tick) {
    m.keyPressed(testing_support::squareTurn(s.headDirection));
    if (!game::runTick(p)) throw std::runtime_error("the snake left its square");
    const std::int64_t real = hosts::monotonicNanoseconds();
    if (tick == 0) continue;
    ends.at.push_back(static_cast<double>(real) * 1e-9);
    ends.late.push_back(static_cast<double>(real - timeline.deadline(m.now())) * 1e-9);
  }
  return ends;
}

// The 99th percentile of some values.
double percentile99(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  return values[rank - 1];
}

// The periods between tick ends against the designed length: their mean and mean error, the
// 99th percentile and the worst of their deviations; and how late the ticks ended.
void report(int option, const TickEnds& ends) {
  const double designed = designedTick(option);
  std::vector<double> deviations;
  double sum = 0;
  for (std::size_t k = 1; k < ends.at.size(); ++k) {
    const double period = ends.at[k] - ends.at[k - 1];
    sum += period;
    deviations.push_back(std::fabs(period - designed));
  }
  const double mean = sum / static_cast<double>(deviations.size());
  std::printf(
      "pacing option=%d ticks=%zu designed_ms=%.3f mean_ms=%.3f mean_error_pct=%.3f "
      "p99_deviation_ms=%.3f worst_deviation_ms=%.3f p99_late_ms=%.3f\n",
      option, deviations.size(), designed * 1e3, mean * 1e3, 100 * (mean - designed) / designed,
      percentile99(deviations) * 1e3, *std::max_element(deviations.begin(), deviations.end()) * 1e3,
      percentile99(ends.late) * 1e3);
}

}  // namespace

int main() {
  try {
    sdl::SdlHost window({1, false}, {100, true}, ".", hosts::readWallClock());
    machine::Machine m(window.clock(), assets::cp437Font());
    window.connect(m.screen, m);
    for (const int option : {1, 3}) report(option, tickEnds(m, window.timeline(), option));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo_pacing: %s\n", e.what());
    return 1;
  }
  return 0;
}
