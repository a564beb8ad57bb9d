#include "app/title_screen.h"

#include <array>

namespace app {

namespace {

// The last four letters of the name, U R L O, in block characters (█ 219, ▄ 220, ▀ 223) from
// column 13 of rows 3 to 7. The two boxes drawn after them finish the slanting leg of the R,
// which steps half a character at a time.
constexpr std::array<const char*, 5> logoRows{
    "\xDB  \xDB \xDB\xDB\xDB\xDB\xDC \xDB    \xDC\xDB\xDB\xDB\xDC",
    "\xDB  \xDB \xDB   \xDB \xDB    \xDB   \xDB",
    "\xDB  \xDB \xDB\xDB\xDB\xDB\xDF \xDB    \xDB   \xDB",
    "\xDB  \xDB \xDB \xDF   \xDB    \xDB   \xDB",
    "\xDF\xDB\xDB\xDF \xDB  \xDF  \xDB\xDB\xDB\xDB \xDF\xDB\xDB\xDB\xDF",
};

// One piece of the snake that writes the D: its cell on the letter's grid and its sprite.
struct SnakePiece {
  int column, row;
  machine::Sprite assets::SpriteSet::*sprite;
};

// The D as one snake, from its tail (below its own head, at the top right) down the rounded
// right side, along the bottom, up the stem and along the top to the head.
constexpr std::array<SnakePiece, 18> snakeLetter{{
    {2, 1, &assets::SpriteSet::tailRight},
    {3, 1, &assets::SpriteSet::cornerLeftDown},
    {3, 2, &assets::SpriteSet::bodyVertical},
    {3, 3, &assets::SpriteSet::bodyVertical},
    {3, 4, &assets::SpriteSet::bodyVertical},
    {3, 5, &assets::SpriteSet::cornerUpLeft},
    {2, 5, &assets::SpriteSet::cornerRightDown},
    {2, 6, &assets::SpriteSet::cornerUpLeft},
    {1, 6, &assets::SpriteSet::bodyHorizontal},
    {0, 6, &assets::SpriteSet::cornerUpRight},
    {0, 5, &assets::SpriteSet::bodyVertical},
    {0, 4, &assets::SpriteSet::bodyVertical},
    {0, 3, &assets::SpriteSet::bodyVertical},
    {0, 2, &assets::SpriteSet::bodyVertical},
    {0, 1, &assets::SpriteSet::bodyVertical},
    {0, 0, &assets::SpriteSet::cornerRightDown},
    {1, 0, &assets::SpriteSet::bodyHorizontal},
    {2, 0, &assets::SpriteSet::headRight},
}};

// Puts one piece at its cell's top-left pixel; the head, moving sideways, one pixel higher.
void drawSnakePiece(game::Program& p, const SnakePiece& piece) {
  const bool head = piece.sprite == &assets::SpriteSet::headRight;
  p.m.putSprite(53 + 8 * piece.column, 16 + 6 * piece.row - (head ? 1 : 0),
                (*p.sprites).*piece.sprite, machine::SpriteAction::xorAction);
}

}  // namespace

// The title: built with the display switched off and shown whole at the end; the menu is drawn
// over its lower half right after.
void drawTitleScreen(game::Program& p) {
  machine::Machine& m = p.m;
  m.clearScreen();
  m.printLine("");
  m.printLine("");
  m.setDisplayEnabled(false);
  for (const char* row : logoRows) {
    m.tabTo(13);
    m.printLine(row);
  }
  m.fillBox(156, 44, 163, 47, 3);
  m.fillBox(164, 52, 171, 55, 3);
  drawSnakePiece(p, snakeLetter[0]);
  drawSnakePiece(p, snakeLetter[1]);
  m.locate(5, 35);
  m.printLine("V1.1");
  for (std::size_t i = 2; i < snakeLetter.size(); ++i) drawSnakePiece(p, snakeLetter[i]);
  m.drawEllipse(160, 35, 147, 2, 0.23);
  m.locate(24, 1);
  m.printText("ZAMBOR k.");
  m.setDisplayEnabled(true);
}

}  // namespace app
