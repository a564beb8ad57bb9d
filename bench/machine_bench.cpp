// The cost of the machine services a tick leans on: sprites in both actions, a row of text,
// and the clock of the status row.
#include <benchmark/benchmark.h>

#include "assets/font.h"
#include "game/status_row.h"
#include "support/headless_program.h"

namespace {

// One sprite put where the game puts it, again and again: the head of the snake (a cell's
// piece, drawn with xor) and a big digit of the score (drawn with overwrite).
void putSprite(benchmark::State& state, const machine::Sprite& sprite, machine::SpriteAction action,
               int x, int y) {
  machine::Screen screen;
  for (auto _ : state) {
    screen.putSprite(x, y, sprite, action);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
}
BENCHMARK_CAPTURE(putSprite, xor_headLeft, assets::spriteSet().headLeft,
                  machine::SpriteAction::xorAction, 180, 69);
BENCHMARK_CAPTURE(putSprite, overwrite_digit7, assets::spriteSet().digits[7],
                  machine::SpriteAction::overwrite, 54, 181);

// A whole 40-character row of the options menu.
void printText(benchmark::State& state) {
  const std::string row =
      "  1  facile  : 120 \xAFZAMBOR    05\xFA"
      "03\xFA"
      "87  ";
  hosts::VirtualClock clock;
  machine::Machine m(clock, assets::cp437Font());
  for (auto _ : state) {
    m.locate(14, 1);
    m.printText(row);
    benchmark::DoNotOptimize(m.screen.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(row.size()));
}
BENCHMARK(printText);

// The clock of the status row, as every tick and every menu poll shows it.
void showClock(benchmark::State& state) {
  testing_support::HeadlessProgram g;
  g.drawField(1);
  for (auto _ : state) {
    game::showClock(g.p);
    benchmark::DoNotOptimize(g.hm.m.screen.pixels().data());
  }
}
BENCHMARK(showClock);

}  // namespace
