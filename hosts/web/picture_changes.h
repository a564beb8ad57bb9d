// Which parts of the picture changed between two screens, so that the page redraws only those
// (a game's move changes a few cells and the status row of the 64000 pixels).
#pragma once

#include <vector>

#include "hosts/picture_area.h"
#include "machine/screen.h"

namespace hosts::web {

// The changed parts as rectangles of whole 8 × 8 cells of the text grid that cover every
// pixel that differs and no cell that does not: the changed cells of each cell row taken in
// runs, a run joined to the one above it when they span the same columns. More than
// `maxRectangles` of them become the one rectangle around them all. No change: none.
std::vector<Rectangle> changedAreas(const machine::Screen::Pixels& before,
                                    const machine::Screen::Pixels& after,
                                    std::size_t maxRectangles = 16);

}  // namespace hosts::web
