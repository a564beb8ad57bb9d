// The record value of a record line: the score a game of its option must pass.
#pragma once

#include <string_view>

#include "game/state.h"

namespace game {

// The number at the start of the line, as a whole score. A line the game wrote gives its
// three-digit score; a damaged one may hold any number, and it is taken as the score that
// behaves like it: below 0 as 0 (the first point passes either), above the highest score (a
// number beyond a double too) as the highest score (which no game passes), a fraction rounded
// down (a score passes it exactly when it beats the line itself). The game set-up and the end
// of the game use this one value, so a record greeted at the end is also the one saved.
Int recordValue(std::string_view line);

}  // namespace game
