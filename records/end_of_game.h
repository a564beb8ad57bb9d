// The end of a game: the result, a new record line, the wait before the menu.
#pragma once

#include <string>

#include "game/state.h"

namespace records {

// Returns to the stage loop, which goes on with the options menu.
void endGame(game::Program& p);
// Puts the record line of this game into recordLines (a score above the option's record).
void storeNewRecord(game::Program& p);
// Whether the score is strictly above the record value of the option's line.
bool beatsRecord(const game::Program& p);
// The 23-character record line of the score just made: score, name and today's date.
std::string newRecordLine(const game::Program& p);

}  // namespace records
