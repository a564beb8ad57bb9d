// The game's program over a headless machine of its own, as the stage loop would hold it just
// before a game: the shipped speed, a blank name, every record at one score.
#pragma once

#include "assets/sprites.h"
#include "game/main_loop.h"
#include "game/pace.h"
#include "game/play_field.h"
#include "game/state.h"
#include "support/records_text.h"
#include "support/test_support.h"

namespace testing_support {

struct HeadlessProgram {
  explicit HeadlessProgram(int recordScore = 999) {
    hm.m.seedRandom(7);
    p.state.speedFactor = game::shippedSpeedFactor;
    p.state.playerName = machine::blanks(9);
    for (int option = 1; option <= 5; ++option)
      p.state.recordLines[option] = recordLine(recordScore);
  }
  // The play field of `option`, as the stage loop draws it before a game.
  void drawField(int option) {
    p.state.gameOption = static_cast<game::Int>(option);
    game::drawPlayField(p);
  }
  // The play field and the game's set-up.
  void startGame(int option) {
    drawField(option);
    game::setUpGame(p);
  }

  HeadlessMachine hm;
  game::Program p{hm.m, {}, &assets::spriteSet()};
};

// Food on every free cell of the field but the 2 × 2 square that squareTurn keeps the snake
// in, as after a very long game of option 5.
inline void fillWithFood(game::Program& p) {
  for (int i = 0; i < 39; ++i) {
    for (int j = 0; j < 28; ++j) {
      const bool square = (i == 22 || i == 23) && (j == 11 || j == 12);
      const game::Point probe = game::probePoint(i, j);
      if (square || p.m.pixelColour(probe.x, probe.y) != 0) continue;
      const game::Point cell = game::cellOrigin(i, j);
      p.m.putSprite(cell.x + 1, cell.y, p.sprites->food, machine::SpriteAction::xorAction);
      ++p.state.foodCount;
    }
  }
}

}  // namespace testing_support
