#pragma once

#include "game/state.h"

namespace app {

// The options menu and name entry; returns when Enter is pressed, gameOption telling what
// was chosen (1..5 a game, 6 the quit entry).
void runOptionsMenu(game::Program& p);

}  // namespace app
