// What the benchmarks share: a program on its own headless machine, and the steering that keeps
// a snake going round a 2 × 2 square of cells for ever.
#pragma once

#include <string>

#include "assets/font.h"
#include "assets/sprites.h"
#include "game/pace.h"
#include "game/play_field.h"
#include "game/snake.h"
#include "game/state.h"
#include "machine/headless/virtual_clock.h"
#include "machine/machine.h"

namespace bench {

// A record line of the file's layout holding `score` (000 to 999).
inline std::string recordLine(int score) {
  std::string digits = std::to_string(score);
  digits.insert(0, 3 - digits.size(), '0');
  return digits + " \xAF" + "BENCH     01\xFA" + "01\xFA" + "87";
}

// A program on a headless machine of its own, every record at `recordScore`, with the play
// field of `option` drawn.
struct HeadlessGame {
  HeadlessGame(int option, int recordScore) {
    m.seedRandom(7);
    p.state.gameOption = static_cast<game::Int>(option);
    p.state.speedFactor = game::shippedSpeedFactor;
    p.state.playerName = machine::blanks(9);
    for (std::size_t k = 1; k <= 5; ++k) p.state.recordLines[k] = recordLine(recordScore);
    game::drawPlayField(p);
  }
  machine::headless::VirtualClock clock;
  machine::Machine m{clock, assets::cp437Font()};
  game::Program p{m, {}, &assets::spriteSet()};
};

// The key that keeps the head going round the cells (22, 11) to (23, 12) from the game's
// start: each tick turns left of the last move, into the cell the tail has just left.
inline machine::Key squareTurn(game::Int headDirection) {
  switch (headDirection) {
    case game::left:
      return {0, 80};
    case game::down:
      return {0, 77};
    case game::right:
      return {0, 72};
    default:
      return {0, 75};
  }
}

}  // namespace bench
