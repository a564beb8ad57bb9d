// One game: set-up, the ticks, the end sequence; and timeStep, which the menu calls too.
#pragma once

#include "game/state.h"

namespace game {

// Set-up, the main loop and the death animation or time-up sound; returns to the stage loop,
// which goes on with the end of game.
void playGame(Program& p);
// Option 2's gauge step every eighth call while timeLeft is not 0, then showClock.
void timeStep(Program& p);

}  // namespace game
