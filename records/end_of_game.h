// The end of a game: the result, a new record line, the wait before the menu.
#pragma once

#include "game/state.h"

namespace records {

// Returns to the stage loop, which goes on with the options menu.
void endGame(game::Program& p);
// Puts the record line of this game into recordLines (a score above the option's record).
void storeNewRecord(game::Program& p);

}  // namespace records
