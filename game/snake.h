// The snake's body: the head's moves with their collision test, the tail following the path
// string, and the pieces drawn for them.
//
// The snake is never stored as a list of cells: the screen is the occupancy map, and the state
// holds only the head and tail cells and the directions of the links between the cells.
#pragma once

#include "game/state.h"

namespace game {

// Direction codes.
inline constexpr Int up = 0, right = 1, left = 2, down = 3;

// The set-up values of the snake: three cells in row 11, head at column 22, both links left.
void resetSnake(State& s);
// Draws the starting snake of resetSnake: head, one body piece, tail.
void drawStartingSnake(Program& p);

// Moves the head one cell in `direction`, eating food on the way; a collision (outside the
// grid, or anything but a free cell or food on the target's probe point) clears aliveFlag and
// leaves the old head erased, the head state unchanged.
void moveHead(Program& p, Int direction);
// Moves the tail one cell along the path and draws the tail piece of its next link.
void tailStep(Program& p);
// Draws (or, drawn again, erases) the head sprite of `direction` for the cell at (x, y).
void drawHead(Program& p, int x, int y, Int direction);

// The path string: the links between the tail's next cell and the head, four 2-bit codes per
// character. recordLink writes the newest at the write position (appendUnit, first character);
// nextLink reads the oldest at the read position (decodeUnit, last character).
void recordLink(State& s, Int direction);
Int nextLink(State& s);

}  // namespace game
