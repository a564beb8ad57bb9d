#include "app/icon.h"

#include "assets/sprites.h"
#include "machine/screen.h"

namespace app {

// The icon: a snake of the game's sprites curled round a food item.
std::vector<std::uint8_t> iconRgb(int scale) {
  // Drawn on a screen of its own, cells of 8 × 6 pixels as in the play field.
  const assets::SpriteSet& s = assets::spriteSet();
  machine::Screen screen;
  const auto put = [&](int column, int row, const machine::Sprite& sprite, int lift = 0) {
    screen.putSprite(8 * column, 7 + 6 * row - lift, sprite, machine::SpriteAction::xorAction);
  };
  put(0, 0, s.tailRight);
  put(1, 0, s.bodyHorizontal);
  put(2, 0, s.bodyHorizontal);
  put(3, 0, s.cornerLeftDown);
  put(3, 1, s.bodyVertical);
  put(3, 2, s.cornerUpLeft);
  put(2, 2, s.bodyHorizontal);
  put(1, 2, s.bodyHorizontal);
  put(0, 2, s.headLeft, 1);
  screen.putSprite(9, 13, s.food, machine::SpriteAction::xorAction);

  const int size = iconPixels * scale;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size * size * 3));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int colour = screen.pixelColour(x / scale, y / scale);
      const machine::Rgb c = screen.palette()[static_cast<std::size_t>(colour)];
      const auto at = static_cast<std::size_t>((y * size + x) * 3);
      rgb[at] = c.red;
      rgb[at + 1] = c.green;
      rgb[at + 2] = c.blue;
    }
  }
  return rgb;
}

}  // namespace app
