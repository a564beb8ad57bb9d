// The 40 × 25 text grid over the graphics screen: the cursor and the printing of texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "machine/screen.h"

namespace machine {

// 256 glyphs of 8 rows; bit 7 of a row byte is the leftmost pixel.
using Font = std::array<std::array<std::uint8_t, 8>, 256>;

class TextGrid {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 40;

  // `font` is the character set the program brings; its glyphs are turned once into the
  // pixels of their cells. `beep` is what character code 7 does.
  TextGrid(Screen& screen, const Font& font, std::function<void()> beep);

  // Moves the cursor; rows 1..25, columns 1..40, otherwise error 5.
  void locate(int row, int column);
  // Writes the characters at the cursor with the fit rule, the control codes, the wrap past
  // column 40 and the scrolling of rows 2..24; no line end.
  void printText(std::string_view text);
  // printText, then a line end.
  void printLine(std::string_view text);
  // printText at a place, the cursor put back where it stood (the status row's clock). A
  // text its cells show already costs only the look.
  void printAt(int row, int column, std::string_view text);
  // Blanks up to the given column (a line end first when the cursor stands beyond it).
  void tabTo(int column);
  // Every pixel colour 0, cursor (1, 1).
  void clearScreen();
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // Draws one glyph in a cell without moving the cursor (colour 3 on colour 0).
  void drawGlyph(int row, int column, std::uint8_t code);

 private:
  void lineEnd();
  void advance();
  void character(std::uint8_t code);
  std::size_t shownAlready(int row, int column, std::string_view text) const;
  Screen& screen_;
  std::array<Screen::CharacterCell, 256> glyphCells_;  // each code's cell, colour 3 on 0
  std::function<void()> beep_;
  int row_ = 1, column_ = 1;
  // The glyph the grid last drew in each cell of a row, which cells of it hold one (a bit
  // each), and the count of the row's band right after: while nothing else has drawn on the
  // band since, those cells still show them.
  struct DrawnRow {
    std::array<std::uint8_t, columns> codes{};
    std::uint64_t known = 0;
    std::uint32_t bandChanges = 0;
  };
  std::array<DrawnRow, rows> drawn_{};
  // The last text printAt left shown whole (at most eight characters, none a control code),
  // its place, and the count of its band right after: while that count stands, the same
  // text printed there again would draw nothing.
  struct ShownText {
    int row = 0, column = 0;
    std::size_t size = 0;
    std::array<std::uint8_t, 8> text{};
    std::uint32_t bandChanges = 0;
  };
  ShownText lastShown_;
};

}  // namespace machine
