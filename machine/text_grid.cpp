#include "machine/text_grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "machine/failure.h"

namespace machine {

namespace {

constexpr int cellSize = 8;
constexpr int tabStops = 8;  // tab stops at columns 1, 9, 17, 25 and 33

// Text rows 2 to 24 are the band that a line end on the last rows moves up.
constexpr int scrollFirstY = cellSize;
constexpr int scrollLastY = 24 * cellSize - 1;

// A glyph as its printed cell: the font's pixels in colour 3, all others colour 0.
Screen::CharacterCell cellOf(const Font::value_type& glyph) {
  Screen::CharacterCell cell{};
  for (int y = 0; y < cellSize; ++y) {
    for (int x = 0; x < cellSize; ++x) {
      if (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) {
        cell[static_cast<std::size_t>(cellSize * y + x)] = 3;
      }
    }
  }
  return cell;
}

// The codes that do something else than draw their glyph: 7, 9, 10, 12, 13, 28 and 29.
constexpr bool isControlCode(std::uint8_t code) {
  constexpr std::uint32_t controls =
      1u << 7 | 1u << 9 | 1u << 10 | 1u << 12 | 1u << 13 | 1u << 28 | 1u << 29;
  return code < 32 && (controls >> code & 1u) != 0;
}

// Whether `codes` begins with the text's characters, compared eight at a time.
bool sameBytes(const std::uint8_t* codes, std::string_view text) {
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, codes + k, sizeof a);
    std::memcpy(&b, text.data() + k, sizeof b);
    if (a != b) return false;
  }
  for (; k < text.size(); ++k) {
    if (codes[k] != static_cast<std::uint8_t>(text[k])) return false;
  }
  return true;
}

}  // namespace

TextGrid::TextGrid(Screen& screen, const Font& font, std::function<void()> beep)
    : screen_(screen), beep_(std::move(beep)) {
  for (std::size_t code = 0; code < glyphCells_.size(); ++code) {
    glyphCells_[code] = cellOf(font[code]);
  }
}

// Where the next text goes.
void TextGrid::locate(int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) raise(5);
  row_ = row;
  column_ = column;
}

// A text that does not fit in the room left on the row starts on the next one, unless the
// cursor already stands at its start.
void TextGrid::printText(std::string_view text) {
  const std::size_t shown = shownAlready(row_, column_, text);
  column_ += static_cast<int>(shown);
  text.remove_prefix(shown);
  if (text.empty()) return;
  if (column_ != 1 && text.size() > static_cast<std::size_t>(columns + 1 - column_)) lineEnd();
  for (const char c : text) character(static_cast<std::uint8_t>(c));
}

// How many of the text's first characters, printed at the cursor, would only draw what
// their cells already show, for a text that leaves the cursor on its row: the clock
// reprinted shows all of its text already, or all but the digits that turned. The cursor
// only moves past them.
std::size_t TextGrid::shownAlready(int row, int column, std::string_view text) const {
  const DrawnRow& drawn = drawn_[static_cast<std::size_t>(row - 1)];
  const auto first = static_cast<std::size_t>(column - 1);
  if (first + text.size() >= columns || screen_.bandChanges(row - 1) != drawn.bandChanges) {
    return 0;
  }
  const std::uint64_t cells = ((std::uint64_t{1} << text.size()) - 1) << first;
  if ((drawn.known & cells) == cells && sameBytes(drawn.codes.data() + first, text)) {
    return text.size();
  }
  std::size_t k = 0;
  while (k < text.size() && (drawn.known >> (first + k) & 1) != 0 &&
         drawn.codes[first + k] == static_cast<std::uint8_t>(text[k])) {
    ++k;
  }
  return k;
}

void TextGrid::printAt(int row, int column, std::string_view text) {
  if (row < 1 || row > rows || column < 1 || column > columns) raise(5);
  ShownText& last = lastShown_;
  if (row == last.row && column == last.column && text.size() == last.size &&
      screen_.bandChanges(row - 1) == last.bandChanges && sameBytes(last.text.data(), text)) {
    return;
  }
  const int savedRow = row_, savedColumn = column_;
  locate(row, column);
  printText(text);
  locate(savedRow, savedColumn);
  const bool kept =
      text.size() <= last.text.size() && shownAlready(row, column, text) == text.size();
  last = kept ? ShownText{row, column, text.size(), {}, screen_.bandChanges(row - 1)} : ShownText{};
  if (kept) std::copy(text.begin(), text.end(), last.text.begin());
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

// One character cell replaced whole: the glyph in colour 3 on colour 0. A cell known to show
// it already is left as it is.
void TextGrid::drawGlyph(int row, int column, std::uint8_t code) {
  if (row < 1 || row > rows || column < 1 || column > columns) return;
  DrawnRow& drawn = drawn_[static_cast<std::size_t>(row - 1)];
  const std::uint64_t cell = std::uint64_t{1} << (column - 1);
  if (screen_.bandChanges(row - 1) != drawn.bandChanges) {
    drawn.known = 0;  // drawn over meanwhile
  } else if ((drawn.known & cell) != 0 &&
             drawn.codes[static_cast<std::size_t>(column - 1)] == code) {
    return;  // the cell shows it already
  }
  screen_.putCharacterCell((column - 1) * cellSize, (row - 1) * cellSize, glyphCells_[code]);
  // A control code's glyph is not what printing that code does: it is never taken as shown.
  drawn.known = isControlCode(code) ? drawn.known & ~cell : drawn.known | cell;
  drawn.codes[static_cast<std::size_t>(column - 1)] = code;
  drawn.bandChanges = screen_.bandChanges(row - 1);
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
