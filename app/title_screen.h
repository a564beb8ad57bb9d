#pragma once

#include "game/state.h"

namespace app {

// The title picture, drawn once at start-up while the display is switched off.
void drawTitleScreen(game::Program& p);

}  // namespace app
