// Reading the screen the way a player does: text cells against the font's glyphs, sprites
// against their pictures, and the score shown in big digits.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "assets/font.h"
#include "assets/sprites.h"
#include "machine/screen.h"

namespace testing_support {

// Pixels that a check leaves out (lines and sprites known to lie over blank text cells).
using PixelMask = std::bitset<machine::Screen::width * machine::Screen::height>;

inline void maskPixel(PixelMask& mask, int x, int y) {
  if (x >= 0 && x < machine::Screen::width && y >= 0 && y < machine::Screen::height) {
    mask.set(static_cast<std::size_t>(y * machine::Screen::width + x));
  }
}

inline bool masked(const PixelMask* mask, int x, int y) {
  return mask != nullptr && mask->test(static_cast<std::size_t>(y * machine::Screen::width + x));
}

// Whether text cell (row, column), both counted from 1, shows the glyph of `code`: its pixels
// colour 3, all others colour 0.
inline bool cellShows(const machine::Screen& screen, int row, int column, std::uint8_t code,
                      const PixelMask* ignore = nullptr) {
  const auto& glyph = assets::cp437Font()[code];
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      const int x = 8 * (column - 1) + i, y = 8 * (row - 1) + j;
      if (masked(ignore, x, y)) continue;
      const int expected = (glyph[static_cast<std::size_t>(j)] >> (7 - i)) & 1 ? 3 : 0;
      if (screen.pixelColour(x, y) != expected) return false;
    }
  }
  return true;
}

// The code whose glyph a cell shows (blank cells read as 32), or -1 when none matches.
inline int cellCode(const machine::Screen& screen, int row, int column,
                    const PixelMask* ignore = nullptr) {
  if (cellShows(screen, row, column, 32, ignore)) return 32;
  for (int code = 0; code < 256; ++code) {
    if (cellShows(screen, row, column, static_cast<std::uint8_t>(code), ignore)) return code;
  }
  return -1;
}

// The text a run of cells shows, printable characters as they are, others as {code} or {?}.
inline std::string readableCells(const machine::Screen& screen, int row, int column, int count,
                                 const PixelMask* ignore = nullptr) {
  std::ostringstream out;
  for (int c = column; c < column + count && c <= 40; ++c) {
    const int code = cellCode(screen, row, c, ignore);
    if (code >= 32 && code < 127) {
      out << static_cast<char>(code);
    } else if (code < 0) {
      out << "{?}";
    } else {
      out << '{' << code << '}';
    }
  }
  return out.str();
}

// Whether the text stands at (row, column), cell by cell.
inline ::testing::AssertionResult showsText(const machine::Screen& screen, int row, int column,
                                            std::string_view text,
                                            const PixelMask* ignore = nullptr) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int c = column + static_cast<int>(k);
    if (!cellShows(screen, row, c, static_cast<std::uint8_t>(text[k]), ignore)) {
      const std::string expected(text);
      return ::testing::AssertionFailure()
             << "row " << row << ", column " << c << " differs; the row from column " << column
             << " reads \""
             << readableCells(screen, row, column, static_cast<int>(text.size()), ignore) << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the rectangle at (x, y) holds exactly the sprite's colours (a sprite drawn on blank
// ground with either action).
inline bool showsSprite(const machine::Screen& screen, int x, int y, const machine::Sprite& s) {
  for (int j = 0; j < s.height; ++j) {
    for (int i = 0; i < s.width(); ++i) {
      if (screen.pixelColour(x + i, y + j) != s.colourAt(i, j)) return false;
    }
  }
  return true;
}

// The value in big digits whose first place is at x = leftX (status row, y = 181), or -1 when
// a place holds no digit.
inline int bigDigitsShown(const machine::Screen& screen, int leftX) {
  const auto& digits = assets::spriteSet().digits;
  int value = 0;
  for (int place = 0; place < 3; ++place) {
    int found = -1;
    for (int d = 0; d < 10; ++d) {
      if (showsSprite(screen, leftX + 13 * place, 181, digits[static_cast<std::size_t>(d)])) {
        found = d;
      }
    }
    if (found < 0) return -1;
    value = value * 10 + found;
  }
  return value;
}

}  // namespace testing_support
