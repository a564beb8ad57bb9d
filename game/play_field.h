// The play field of each option and the cell grid the whole game works on.
#pragma once

#include "game/state.h"

namespace game {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Top-left pixel of cell (i, j): (4 + 8i, 4 + 6j).
constexpr Point cellOrigin(int i, int j) {
  return {4 + 8 * i, 4 + 6 * j};
}
// The pixel whose colour tells what cell (i, j) holds: (7 + 8i, 6 + 6j).
constexpr Point probePoint(int i, int j) {
  return {7 + 8 * i, 6 + 6 * j};
}

// Clears the screen and draws the field of gameOption 1..6 (frames, status box, option 2's
// gauge, option 4's walls); sets timeLeft and timeTick for option 2. Returns to the stage
// loop, which goes on with the game or, for 6, with the end of the program.
void drawPlayField(Program& p);

}  // namespace game
