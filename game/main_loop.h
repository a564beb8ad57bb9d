// One game: set-up, the ticks, the end sequence; and timeStep, which the menu calls too.
#pragma once

#include "game/state.h"

namespace game {

// Set-up, the main loop and the death animation or time-up sound; returns to the stage loop,
// which goes on with the end of game.
void playGame(Program& p);
// Option 2's gauge step every eighth call while timeLeft is not 0, then showClock.
void timeStep(Program& p);

// The parts of playGame, for driving a game tick by tick.
//
// Set-up: the game's state, the status row, the starting snake, the first timeStep and the
// start tune. Marks the game in progress.
void setUpGame(Program& p);
// One tick: one key, one move, food, timeStep, the pause, growth or the tail. False when the
// game is over (a collision, or option 2's time has run out).
bool runTick(Program& p);
// After the last tick: the time-up sound when option 2's gauge has run out, else the death
// animation. The game is no longer in progress when it returns.
void playEndSequence(Program& p);

}  // namespace game
