// The status row: score and record in big digits, the option and the clock.
#pragma once

#include "game/state.h"

namespace game {

void drawStatusRow(Program& p);
void drawScoreDigits(Program& p, int value, int leftX);
// Prints the time of day at row 24, columns 31..38, and puts the cursor back.
void showClock(Program& p);

}  // namespace game
