// Food and points: placing food at random free cells, eating it, and the score with the
// moment it passes the option's record.
#pragma once

#include "game/state.h"

namespace game {

// The highest score: a score stops growing there instead of overflowing its 16 bits.
inline constexpr Int maxScore = 32767;
// The score later points of a game must pass once the record has fallen.
inline constexpr Int recordPassedScore = 2000;

// One placement decision per tick: about one tick in five, up to score + 1 tries at random
// cells; at most ten items outside option 5, where each decision is worth a point.
void spawnFood(Program& p);
// The head has reached a food item (options 1 to 4): three cells of growth to come.
void eatFood(State& s);
// One more point, with the record fanfare when it passes the record, else the point tone.
void addPoint(Program& p);

}  // namespace game
