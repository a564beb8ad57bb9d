// The key rule: which move a key asks of the snake.
#pragma once

#include "game/state.h"

namespace game {

// No turn: the snake goes on in headDirection.
inline constexpr Int straightOn = -1;

// The move for a tick's keyCode (a character code, the scan code of an extended key, or 32
// when no key was waiting): a direction code 0..3 or straightOn. The arrows, PgUp, PgDn, the
// keypad's 8, 4, 6, 2 and 5 and the capitals H to Q steer; everything else goes straight on.
Int keyMove(Int keyCode);

}  // namespace game
