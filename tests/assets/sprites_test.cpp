#include "assets/sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using assets::SpriteSet;
using machine::Sprite;

const SpriteSet& set() {
  return assets::spriteSet();
}

// The rows of a picture as written in the source, blanks and line ends between them.
std::vector<std::string> gridRows(std::string_view grid) {
  std::vector<std::string> rows;
  std::string row;
  for (char c : grid) {
    if (c == ' ' || c == '\n') {
      if (!row.empty()) rows.push_back(row);
      row.clear();
    } else {
      row += c;
    }
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

// The colours of a sprite read back from its record, one text row per pixel row.
std::vector<std::string> decoded(const Sprite& s) {
  std::vector<std::string> rows;
  for (int j = 0; j < s.height; ++j) {
    std::string row;
    for (int i = 0; i < s.width(); ++i) {
      const int colour = s.colourAt(i, j);
      row += colour == 0 ? '.' : static_cast<char>('0' + colour);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(SpriteSet, RecordsHaveTheirSizes) {
  const struct {
    const char* name;
    const Sprite& sprite;
    int width, height, widthBits, bytesPerRow, recordBytes;
  } cases[] = {
      {"bodyHorizontal", set().bodyHorizontal, 8, 5, 16, 2, 14},
      {"bodyVertical", set().bodyVertical, 7, 6, 14, 2, 16},
      {"headUp", set().headUp, 9, 7, 18, 3, 25},
      {"headRight", set().headRight, 8, 7, 16, 2, 18},
      {"headLeft", set().headLeft, 8, 7, 16, 2, 18},
      {"headDown", set().headDown, 9, 6, 18, 3, 22},
      {"tailUp", set().tailUp, 8, 6, 16, 2, 16},
      {"tailRight", set().tailRight, 8, 6, 16, 2, 16},
      {"tailLeft", set().tailLeft, 8, 6, 16, 2, 16},
      {"tailDown", set().tailDown, 8, 6, 16, 2, 16},
      {"cornerLeftDown", set().cornerLeftDown, 7, 6, 14, 2, 16},
      {"cornerRightDown", set().cornerRightDown, 8, 6, 16, 2, 16},
      {"cornerUpLeft", set().cornerUpLeft, 7, 5, 14, 2, 14},
      {"cornerUpRight", set().cornerUpRight, 8, 5, 16, 2, 14},
      {"food", set().food, 5, 5, 10, 2, 14},
      {"blankCell", set().blankCell, 8, 6, 16, 2, 16},
      {"smallMark", set().smallMark, 2, 3, 4, 1, 7},
      {"nameCursor", set().nameCursor, 8, 3, 16, 2, 10},
      {"menuArrow", set().menuArrow, 9, 12, 18, 3, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.sprite.width(), c.width);
    EXPECT_EQ(c.sprite.height, c.height);
    EXPECT_EQ(c.sprite.widthBits, c.widthBits);
    EXPECT_EQ(c.sprite.bytesPerRow(), c.bytesPerRow);
    EXPECT_EQ(c.sprite.recordBytes(), c.recordBytes);
  }
  for (const Sprite& digit : set().digits) {
    EXPECT_EQ(digit.width(), 11);
    EXPECT_EQ(digit.height, 13);
    EXPECT_EQ(digit.widthBits, 22);
    EXPECT_EQ(digit.bytesPerRow(), 3);
    EXPECT_EQ(digit.recordBytes(), 43);
  }
}

TEST(SpriteSet, EachSpriteIsNamedOnceAndIsTheSetsMember) {
  const auto pictures = assets::spritePictures();
  ASSERT_EQ(pictures.size(), 29u);
  const Sprite* members[] = {
      &set().bodyHorizontal, &set().bodyVertical,  &set().headUp,         &set().headRight,
      &set().headLeft,       &set().headDown,      &set().tailUp,         &set().tailRight,
      &set().tailLeft,       &set().tailDown,      &set().cornerLeftDown, &set().cornerRightDown,
      &set().cornerUpLeft,   &set().cornerUpRight, &set().food,           &set().blankCell,
      &set().smallMark,      &set().nameCursor,    &set().menuArrow,      &set().digits[0],
      &set().digits[1],      &set().digits[2],     &set().digits[3],      &set().digits[4],
      &set().digits[5],      &set().digits[6],     &set().digits[7],      &set().digits[8],
      &set().digits[9],
  };
  const char* names[] = {
      "bodyHorizontal", "bodyVertical",    "headUp",       "headRight",     "headLeft",
      "headDown",       "tailUp",          "tailRight",    "tailLeft",      "tailDown",
      "cornerLeftDown", "cornerRightDown", "cornerUpLeft", "cornerUpRight", "food",
      "blankCell",      "smallMark",       "nameCursor",   "menuArrow",     "digit0",
      "digit1",         "digit2",          "digit3",       "digit4",        "digit5",
      "digit6",         "digit7",          "digit8",       "digit9",
  };
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    EXPECT_EQ(pictures[k].name, names[k]);
    EXPECT_EQ(pictures[k].sprite, members[k]) << names[k];
  }
}

// The packer: every pixel read back from the record is the colour written in the picture,
// the record holds exactly its rows, and the bits beyond the width are 0.
TEST(SpriteSet, RecordsHoldThePicturesPixels) {
  for (const auto& picture : assets::spritePictures()) {
    SCOPED_TRACE(std::string(picture.name));
    const Sprite& s = *picture.sprite;
    EXPECT_EQ(decoded(s), gridRows(picture.grid));
    ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(s.height * s.bytesPerRow()));
    const int unusedBits = 8 * s.bytesPerRow() - s.widthBits;
    for (int j = 0; j < s.height; ++j) {
      const int last = s.rows[static_cast<std::size_t>((j + 1) * s.bytesPerRow() - 1)];
      EXPECT_EQ(last & ((1 << unusedBits) - 1), 0) << "row " << j;
    }
  }
}

TEST(SpriteSet, BlankCellIsAllColourZero) {
  for (auto byte : set().blankCell.rows) EXPECT_EQ(byte, 0);
}

enum Side { top, right, left, bottom };

// A piece of the snake: the sides of its cell where the next pieces join, and where the cell's
// top-left pixel lies in the sprite (heads overhang their cell: headUp by a column on the left
// and a row above, headRight and headLeft by a row above, headDown by a column on the left).
struct Piece {
  const char* name;
  const Sprite& sprite;
  std::vector<Side> sides;
  int dx = 0, dy = 0;
};

std::vector<Piece> pieces() {
  return {
      {"bodyHorizontal", set().bodyHorizontal, {left, right}},
      {"bodyVertical", set().bodyVertical, {top, bottom}},
      {"cornerLeftDown", set().cornerLeftDown, {left, bottom}},
      {"cornerRightDown", set().cornerRightDown, {right, bottom}},
      {"cornerUpLeft", set().cornerUpLeft, {top, left}},
      {"cornerUpRight", set().cornerUpRight, {top, right}},
      {"tailUp", set().tailUp, {top}},
      {"tailRight", set().tailRight, {right}},
      {"tailLeft", set().tailLeft, {left}},
      {"tailDown", set().tailDown, {bottom}},
      {"headUp", set().headUp, {bottom}, 1, 1},
      {"headRight", set().headRight, {left}, 0, 1},
      {"headLeft", set().headLeft, {right}, 0, 1},
      {"headDown", set().headDown, {top}, 1, 0},
  };
}

// The screen is the game's occupancy map: every piece of the snake shows colour 3 at the probe
// point of its cell, 3 right of and 2 below the cell's corner, and food shows colour 2 there
// (it is drawn one pixel right of the corner).
TEST(SpriteSet, PiecesShowTheirColourAtTheCellsProbePoint) {
  for (const Piece& p : pieces()) EXPECT_EQ(p.sprite.colourAt(p.dx + 3, p.dy + 2), 3) << p.name;
  EXPECT_EQ(set().food.colourAt(2, 2), 2);
}

// Neighbouring pieces form one stripe: each piece has its brown stripe at the middle of every
// side where the next piece joins (column 3 of the top or bottom row, row 2 of the left or
// right column of the cell).
TEST(SpriteSet, TheStripeReachesEverySideWhereAPieceJoins) {
  for (const Piece& p : pieces()) {
    for (Side side : p.sides) {
      const int i = side == left ? 0 : side == right ? 7 : 3;
      const int j = side == top ? 0 : side == bottom ? 5 : 2;
      EXPECT_EQ(p.sprite.colourAt(p.dx + i, p.dy + j), 3) << p.name << " side " << side;
    }
  }
}

// Red digits shaded green on the right: in every row that shows something, the one green
// pixel is the rightmost one and has red to its left; no other colour appears.
TEST(SpriteSet, DigitsAreRedShadedGreenOnTheRight) {
  for (std::size_t d = 0; d < set().digits.size(); ++d) {
    const Sprite& digit = set().digits[d];
    for (int j = 0; j < digit.height; ++j) {
      int greens = 0, rightmost = -1;
      for (int i = 0; i < digit.width(); ++i) {
        const int colour = digit.colourAt(i, j);
        EXPECT_NE(colour, 3) << "digit " << d;
        if (colour != 0) rightmost = i;
        if (colour == 1) {
          ++greens;
          EXPECT_TRUE(i > 0 && digit.colourAt(i - 1, j) == 2) << "digit " << d << " row " << j;
        }
      }
      if (rightmost >= 0) {
        EXPECT_EQ(greens, 1) << "digit " << d << " row " << j;
        EXPECT_EQ(digit.colourAt(rightmost, j), 1) << "digit " << d << " row " << j;
      }
    }
  }
}

TEST(SpriteSet, EveryDigitHasItsOwnPicture) {
  std::set<std::vector<std::string>> pictures;
  for (const Sprite& digit : set().digits) pictures.insert(decoded(digit));
  EXPECT_EQ(pictures.size(), 10u);
}

}  // namespace
