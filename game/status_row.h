// The status row: score and record in big digits, the option and the clock.
#pragma once

#include "game/state.h"

namespace game {

// Left edges of the two digit fields: the score after "SCORE", the record between the marks.
inline constexpr int scoreFieldX = 54;
inline constexpr int recordFieldX = 107;

// Prints "SCORE", the two marks of the record field, "OPTION" and the option's number on row 24.
void drawStatusRow(Program& p);
// Draws a value of 0 or more as three big digits, the first with its left edge at leftX.
void drawScoreDigits(Program& p, int value, int leftX);
// Prints the time of day at row 24, columns 31..38, and puts the cursor back.
void showClock(Program& p);

}  // namespace game
