// The game's 29 sprites, reached by name.
#pragma once

#include <array>
#include <span>
#include <string_view>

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

// The game's sprite set. It is packed from its pictures while compiling, so there is nothing
// to build at start-up: every call gives the same set, which lasts as long as the program.
const SpriteSet& spriteSet();

// A sprite of the set with its name and the picture it was packed from: one line per pixel
// row, top first, '.' for colour 0 and '1' to '3' for the colours.
struct SpritePicture {
  std::string_view name;
  std::string_view grid;
  const machine::Sprite* sprite = nullptr;
};

// Every sprite of the set with its picture, in the order of the set (for tools and checks).
std::span<const SpritePicture> spritePictures();

}  // namespace assets
