// The game's 29 sprites, reached by name.
#pragma once

#include <array>

#include "machine/sprite.h"

namespace assets {

struct SpriteSet {
  machine::Sprite bodyHorizontal, bodyVertical;
  machine::Sprite headUp, headRight, headLeft, headDown;
  machine::Sprite tailUp, tailRight, tailLeft, tailDown;
  machine::Sprite cornerLeftDown, cornerRightDown, cornerUpLeft, cornerUpRight;
  machine::Sprite food, blankCell, smallMark, nameCursor, menuArrow;
  std::array<machine::Sprite, 10> digits;  // digit0 .. digit9
};

// Builds the set (once, at start-up) and returns it; later calls return the same set.
const SpriteSet& buildSpriteSet();

}  // namespace assets
