// Printed characters and sprites against a model that draws them pixel by pixel, on screens
// where sprites and text overlap: the fast drawing must leave exactly the model's pixels, and
// the screen's generation must move exactly when a pixel changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "assets/font.h"
#include "assets/sprites.h"
#include "machine/screen.h"
#include "machine/text_grid.h"

namespace {

using machine::Screen;
using machine::Sprite;
using machine::SpriteAction;
using Model = Screen::Pixels;

std::uint8_t& at(Model& model, int x, int y) {
  return model[static_cast<std::size_t>(y * Screen::width + x)];
}

// A character printed the long way: every one of its cell's 64 pixels set, the font's
// pixels to colour 3 and all others to colour 0.
void printInto(Model& model, int row, int column, std::uint8_t code) {
  const auto& glyph = assets::cp437Font()[code];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      at(model, 8 * (column - 1) + x, 8 * (row - 1) + y) =
          (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 3 : 0;
    }
  }
}

// A sprite put the long way, pixel by pixel from its stored colours.
void putInto(Model& model, int x, int y, const Sprite& sprite, SpriteAction action) {
  for (int j = 0; j < sprite.height; ++j) {
    for (int i = 0; i < sprite.width(); ++i) {
      std::uint8_t& pixel = at(model, x + i, y + j);
      const auto s = static_cast<std::uint8_t>(sprite.colourAt(i, j));
      pixel = action == SpriteAction::xorAction ? static_cast<std::uint8_t>(pixel ^ s) : s;
    }
  }
}

// A sprite of random size (1 to 16 pixels wide, 1 to 14 high) and random colours; a few are
// blank, which must change nothing when xored.
struct RandomSprite {
  explicit RandomSprite(std::mt19937& random) {
    const int width = std::uniform_int_distribution(1, 16)(random);
    const int height = std::uniform_int_distribution(1, 14)(random);
    sprite.widthBits = static_cast<std::uint16_t>(2 * width);
    sprite.height = static_cast<std::uint16_t>(height);
    const bool blank = random() % 8 == 0;
    bytes.resize(static_cast<std::size_t>(height * sprite.bytesPerRow()));
    for (auto& b : bytes) b = blank ? 0 : static_cast<std::uint8_t>(random());
    sprite.rows = bytes;
  }
  std::vector<std::uint8_t> bytes;
  Sprite sprite;
};

// A code that prints its glyph (none of the control codes that move the cursor or beep).
std::uint8_t printableCode(std::mt19937& random) {
  for (;;) {
    const auto code = static_cast<std::uint8_t>(random());
    switch (code) {
      case 7:
      case 9:
      case 10:
      case 12:
      case 13:
      case 28:
      case 29:
        continue;
      default:
        return code;
    }
  }
}

// Random rounds of printing (new texts, and the same text again in the same place as the
// clock does, at the cursor or with printAt), the game's sprites and random sprites with both
// actions at places that straddle text cells, right up to the right and bottom edges, and with the
// display switched on and off and other palettes selected, which must not change what is drawn.
TEST(DrawingModel, PrintsAndSpritesLeaveThePixelModelsPictureAndMoveTheGenerationOnlyOnAChange) {
  const assets::SpriteSet& set = assets::spriteSet();
  const std::vector<const Sprite*> gameSprites{
      &set.headUp, &set.headLeft,  &set.tailDown,  &set.cornerUpLeft, &set.bodyHorizontal,
      &set.food,   &set.blankCell, &set.menuArrow, &set.digits[0],    &set.digits[8]};
  std::mt19937 random(1987);
  const auto below = [&random](int n) { return static_cast<int>(random() % n); };
  int changes = 0, stills = 0;
  for (int round = 0; round < 30; ++round) {
    Screen screen;
    machine::TextGrid text(screen, assets::cp437Font(), [] {});
    screen.setPalette(round % 16, round % 2);
    screen.setDisplayEnabled(round % 3 != 0);
    Model model = screen.pixels();
    int lastRow = 24, lastColumn = 31;
    std::string lastText = "13:05:07";
    for (int step = 0; step < 400; ++step) {
      const auto generation = screen.generation();
      const Model before = model;
      switch (below(5)) {
        case 0: {  // a new text, short of column 40 (past it the cursor wraps and may scroll)
          lastRow = 1 + below(25);
          lastColumn = 1 + below(39);
          lastText.clear();
          for (int n = 1 + below(40 - lastColumn); n > 0; --n) lastText += printableCode(random);
          [[fallthrough]];
        }
        case 1: {  // the last text again, as the clock reprints itself
          if (below(2) == 0) {
            text.printAt(lastRow, lastColumn, lastText);
          } else {
            text.locate(lastRow, lastColumn);
            text.printText(lastText);
          }
          for (std::size_t k = 0; k < lastText.size(); ++k) {
            printInto(model, lastRow, lastColumn + static_cast<int>(k),
                      static_cast<std::uint8_t>(lastText[k]));
          }
          break;
        }
        default: {  // a sprite over whatever is there
          const RandomSprite own(random);
          const Sprite& sprite =
              below(2) == 0 ? own.sprite : *gameSprites[static_cast<std::size_t>(below(10))];
          const int x = below(4) == 0 ? Screen::width - sprite.width()
                                      : below(Screen::width - sprite.width() + 1);
          const int y = below(4) == 0 ? Screen::height - sprite.height
                                      : below(Screen::height - sprite.height + 1);
          const auto action = below(2) == 0 ? SpriteAction::xorAction : SpriteAction::overwrite;
          screen.putSprite(x, y, sprite, action);
          putInto(model, x, y, sprite, action);
          break;
        }
      }
      ASSERT_EQ(screen.pixels(), model) << "round " << round << ", step " << step;
      const bool changed = model != before;
      ASSERT_EQ(screen.generation() != generation, changed)
          << "round " << round << ", step " << step;
      ++(changed ? changes : stills);
    }
  }
  // Both kinds of step happened often enough for the comparison to mean something.
  EXPECT_GT(changes, 1000);
  EXPECT_GT(stills, 1000);
}

}  // namespace
