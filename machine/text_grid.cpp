#include "machine/text_grid.h"

#include <utility>

#include "machine/failure.h"

namespace machine {

namespace {

constexpr int cellSize = 8;
constexpr int tabStops = 8;  // tab stops at columns 1, 9, 17, 25 and 33

// Text rows 2 to 24 are the band that a line end on the last rows moves up.
constexpr int scrollFirstY = cellSize;
constexpr int scrollLastY = 24 * cellSize - 1;

// A glyph row byte spread over two bits per pixel in colour 3, as a sprite row holds it.
constexpr std::array<std::uint16_t, 256> spreadTable() {
  std::array<std::uint16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    int spread = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (byte & (1 << bit)) spread |= 3 << (2 * bit);
    }
    table[static_cast<std::size_t>(byte)] = static_cast<std::uint16_t>(spread);
  }
  return table;
}
constexpr auto spread = spreadTable();

}  // namespace

TextGrid::TextGrid(Screen& screen, const Font& font, std::function<void()> beep)
    : screen_(screen), font_(font), beep_(std::move(beep)) {}

// Where the next text goes.
void TextGrid::locate(int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) raise(5);
  row_ = row;
  column_ = column;
}

// Another row, the same column.
void TextGrid::locateRow(int row) {
  if (row < 1 || row > rows) raise(5);
  row_ = row;
}

// A text that does not fit in the room left on the row starts on the next one, unless the
// cursor already stands at its start.
void TextGrid::printText(std::string_view text) {
  if (column_ != 1 && text.size() > static_cast<std::size_t>(columns + 1 - column_)) lineEnd();
  for (const char c : text) character(static_cast<std::uint8_t>(c));
}

// A text and the end of its line.
void TextGrid::printLine(std::string_view text) {
  printText(text);
  lineEnd();
}

// Blanks up to a column between two texts of a line. A column beyond the row counts round
// from the start of the row, one below 1 stands for 1, as the machine's printing did.
void TextGrid::tabTo(int column) {
  if (column < 1) column = 1;
  if (column > columns) column = (column - 1) % columns + 1;
  if (column_ > column) lineEnd();
  while (column_ < column) character(' ');
}

// A fresh screen, the cursor at the top left.
void TextGrid::clearScreen() {
  screen_.clear();
  row_ = 1;
  column_ = 1;
}

// One character cell replaced whole: the glyph in colour 3 on colour 0.
void TextGrid::drawGlyph(int row, int column, std::uint8_t code) {
  if (row < 1 || row > rows || column < 1 || column > columns) return;
  std::array<std::uint8_t, 2 * cellSize> cell{};
  const auto& glyph = font_[code];
  for (std::size_t r = 0; r < glyph.size(); ++r) {
    const std::uint16_t pixels = spread[glyph[r]];
    cell[2 * r] = static_cast<std::uint8_t>(pixels >> 8);
    cell[2 * r + 1] = static_cast<std::uint8_t>(pixels & 0xFF);
  }
  const Sprite sprite{2 * cellSize, cellSize, cell};
  screen_.putSprite((column - 1) * cellSize, (row - 1) * cellSize, sprite, SpriteAction::overwrite);
}

// The start of the next row; on the last two rows the screen above row 25 scrolls instead.
void TextGrid::lineEnd() {
  if (row_ >= rows - 1) {
    screen_.scrollUp(scrollFirstY, scrollLastY, cellSize);
    row_ = rows - 1;
  } else {
    ++row_;
  }
  column_ = 1;
}

// One column right, on to the next row past the last column.
void TextGrid::advance() {
  if (++column_ > columns) lineEnd();
}

// One character of a text: a control code's effect, or its glyph.
void TextGrid::character(std::uint8_t code) {
  switch (code) {
    case 7:
      if (beep_) beep_();
      break;
    case 9:  // blanks to the next tab stop: column 9, 17, 25, 33 or the next row
      do {
        character(' ');
      } while ((column_ - 1) % tabStops != 0);
      break;
    case 10:
    case 13:
      lineEnd();
      break;
    case 12:
      clearScreen();
      break;
    case 28:
      advance();
      break;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = columns;
      }
      break;
    default:
      drawGlyph(row_, column_, code);
      advance();
      break;
  }
}

}  // namespace machine
