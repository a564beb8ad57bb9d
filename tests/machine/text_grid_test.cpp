#include "machine/text_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assets/font.h"
#include "machine/test_sprite.h"
#include "support/test_support.h"

namespace {

using machine::Screen;
using machine::TextGrid;
using testing_support::failureOf;

using Cell = std::pair<int, int>;  // row, column
using CellPixels = std::array<int, 64>;

// A printing surface, and a second one on which the expected picture is drawn cell by cell.
class TextGridTest : public ::testing::Test {
 protected:
  // The 64 colours of a cell, row by row.
  static CellPixels cellOf(const Screen& s, int row, int column) {
    CellPixels pixels{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        pixels[static_cast<std::size_t>(8 * y + x)] =
            s.pixelColour(8 * (column - 1) + x, 8 * (row - 1) + y);
      }
    }
    return pixels;
  }
  // What a printed character's cell holds: the font's pixels in colour 3, the rest 0.
  static CellPixels glyphOf(std::uint8_t code) {
    CellPixels pixels{};
    const auto& glyph = assets::cp437Font()[code];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        pixels[static_cast<std::size_t>(8 * y + x)] = (glyph[y] & (0x80 >> x)) ? 3 : 0;
      }
    }
    return pixels;
  }
  Cell cursor() const { return {text.cursorRow(), text.cursorColumn()}; }
  // Fills the whole screen with colour 1, so that every cell that is written shows.
  void fillScreen() {
    screen.fillBox(0, 0, 319, 199, 1);
    expected.fillBox(0, 0, 319, 199, 1);
  }
  // The expected picture gets a glyph.
  void expectGlyph(int row, int column, std::uint8_t code) {
    reference.drawGlyph(row, column, code);
  }

  Screen screen;
  int beeps = 0;
  TextGrid text{screen, assets::cp437Font(), [this] { ++beeps; }};
  Screen expected;
  TextGrid reference{expected, assets::cp437Font(), [] {}};
};

// A text of `length` letters A, B, C...
std::string letters(int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

TEST_F(TextGridTest, FitRuleMovesATextWholeOnlyWhenItDoesNotFitAndTheRowIsStarted) {
  struct Case {
    Cell start;
    int length;
    bool line;
    Cell firstCharacter;
    Cell end;
  };
  const std::vector<Case> cases{
      {{13, 1}, 40, false, {13, 1}, {14, 1}},  // exactly a row: not moved, cursor wraps
      {{13, 1}, 40, true, {13, 1}, {15, 1}},   // the line end follows the wrap
      {{5, 30}, 23, false, {6, 1}, {6, 24}},   // moved whole
      {{5, 39}, 2, false, {5, 39}, {6, 1}},    // fits exactly
      {{5, 39}, 3, false, {6, 1}, {6, 4}},     // one too many
      {{5, 2}, 39, false, {5, 2}, {6, 1}},    {{5, 2}, 40, false, {6, 1}, {7, 1}},
      {{5, 1}, 45, false, {5, 1}, {6, 6}},    // longer than a row from column 1: wraps
      {{5, 20}, 0, false, {5, 20}, {5, 20}},  // nothing
      {{5, 20}, 0, true, {6, 1}, {6, 1}},     // a line end alone
  };
  for (const Case& c : cases) {
    Screen fresh;
    TextGrid grid(fresh, assets::cp437Font(), [] {});
    Screen want;
    TextGrid wanted(want, assets::cp437Font(), [] {});
    grid.locate(2, 1);
    grid.printText("*");  // a mark that any scrolling would move
    wanted.drawGlyph(2, 1, '*');
    grid.locate(c.start.first, c.start.second);
    const std::string s = letters(c.length);
    c.line ? grid.printLine(s) : grid.printText(s);
    auto [row, column] = c.firstCharacter;
    for (const char ch : s) {
      wanted.drawGlyph(row, column, static_cast<std::uint8_t>(ch));
      if (++column > 40) ++row, column = 1;
    }
    EXPECT_EQ(fresh.pixels(), want.pixels())
        << c.length << " at " << c.start.first << "," << c.start.second;
    EXPECT_EQ(Cell(grid.cursorRow(), grid.cursorColumn()), c.end)
        << c.length << " at " << c.start.first << "," << c.start.second;
  }
}

TEST_F(TextGridTest, ALineEndOnRow24Or25ScrollsRows2To24AndKeepsRow25) {
  struct Case {
    const char* what;
    Cell start;
    std::string text;
    bool line;
  };
  const std::vector<Case> cases{
      {"line end on row 24", {24, 10}, "", true},
      {"line end on row 25", {25, 10}, "", true},
      {"code 10 on row 25", {25, 3}, "\n", false},
      {"code 13 on row 24", {24, 3}, "\r", false},
      {"character in column 40 of row 24", {24, 40}, "x", false},
      {"code 28 in column 40 of row 24", {24, 40}, "\x1C", false},
  };
  for (const Case& c : cases) {
    Screen fresh;
    TextGrid grid(fresh, assets::cp437Font(), [] {});
    for (int row = 1; row <= 25; ++row) {
      grid.locate(row, 1);
      grid.printText(std::string(1, static_cast<char>('a' + row)) + "-");
    }
    grid.locate(c.start.first, c.start.second);
    Screen before = fresh;  // and what the text writes before its line end
    if (c.text == "x") TextGrid(before, assets::cp437Font(), [] {}).drawGlyph(24, 40, 'x');
    c.line ? grid.printLine(c.text) : grid.printText(c.text);
    for (int y = 0; y < 200; ++y) {
      // Rows 1 to 23 hold what rows 2 to 24 held, row 24 is blank, row 25 stays.
      for (int x = 0; x < 320; ++x) {
        const int want = y < 184   ? before.pixelColour(x, y + 8)
                         : y < 192 ? 0
                                   : before.pixelColour(x, y);
        ASSERT_EQ(fresh.pixelColour(x, y), want) << c.what << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(Cell(grid.cursorRow(), grid.cursorColumn()), (Cell{24, 1})) << c.what;
  }
}

TEST_F(TextGridTest, ATextThatDoesNotFitOnRow24ScrollsFirst) {
  text.locate(24, 38);
  text.printText("wrap");  // four characters in the room of three
  EXPECT_EQ(cellOf(screen, 24, 1), glyphOf('w'));
  EXPECT_EQ(cursor(), (Cell{24, 5}));
  text.printText(letters(40));  // moved to a fresh row 24, then wraps from column 40
  EXPECT_EQ(cellOf(screen, 22, 1), glyphOf('w'));
  EXPECT_EQ(cellOf(screen, 23, 1), glyphOf('A'));
  EXPECT_EQ(cellOf(screen, 24, 1), glyphOf(' '));
  EXPECT_EQ(cursor(), (Cell{24, 1}));
}

TEST_F(TextGridTest, ControlCodesAndOtherCodes) {
  struct Case {
    std::uint8_t code;
    Cell start;
    Cell end;
    int beeps;
    std::vector<Cell> blanked;  // cells written with blanks
    bool glyph;                 // the code's glyph drawn at the start
  };
  const std::vector<Case> cases{
      {7, {5, 10}, {5, 10}, 1, {}, false},
      {9, {5, 1}, {5, 9}, 0, {{5, 1}, {5, 8}}, false},
      {9, {5, 9}, {5, 17}, 0, {{5, 9}, {5, 16}}, false},
      {9, {5, 12}, {5, 17}, 0, {{5, 12}, {5, 16}}, false},
      {9, {5, 32}, {5, 33}, 0, {{5, 32}, {5, 32}}, false},
      {9, {5, 33}, {6, 1}, 0, {{5, 33}, {5, 40}}, false},
      {9, {5, 40}, {6, 1}, 0, {{5, 40}, {5, 40}}, false},
      {10, {5, 10}, {6, 1}, 0, {}, false},
      {13, {5, 10}, {6, 1}, 0, {}, false},
      {28, {5, 10}, {5, 11}, 0, {}, false},
      {28, {5, 40}, {6, 1}, 0, {}, false},
      {29, {5, 10}, {5, 9}, 0, {}, false},
      {29, {5, 1}, {4, 40}, 0, {}, false},
      {29, {1, 1}, {1, 1}, 0, {}, false},
      {26, {5, 10}, {5, 11}, 0, {}, true},
      {0, {5, 10}, {5, 11}, 0, {}, true},
      {1, {5, 40}, {6, 1}, 0, {}, true},
      {27, {5, 10}, {5, 11}, 0, {}, true},
      {31, {5, 10}, {5, 11}, 0, {}, true},
      {127, {5, 10}, {5, 11}, 0, {}, true},
      {255, {5, 10}, {5, 11}, 0, {}, true},
  };
  for (const Case& c : cases) {
    Screen fresh;
    fresh.fillBox(0, 0, 319, 199, 1);
    Screen want = fresh;
    int rang = 0;
    TextGrid grid(fresh, assets::cp437Font(), [&] { ++rang; });
    TextGrid wanted(want, assets::cp437Font(), [] {});
    grid.locate(c.start.first, c.start.second);
    grid.printText(std::string(1, static_cast<char>(c.code)));
    if (!c.blanked.empty()) {
      for (int column = c.blanked[0].second; column <= c.blanked[1].second; ++column) {
        wanted.drawGlyph(c.blanked[0].first, column, ' ');
      }
    }
    if (c.glyph) wanted.drawGlyph(c.start.first, c.start.second, c.code);
    const std::string what = "code " + std::to_string(c.code) + " at " +
                             std::to_string(c.start.first) + "," + std::to_string(c.start.second);
    EXPECT_EQ(fresh.pixels(), want.pixels()) << what;
    EXPECT_EQ(Cell(grid.cursorRow(), grid.cursorColumn()), c.end) << what;
    EXPECT_EQ(rang, c.beeps) << what;
  }
}

TEST_F(TextGridTest, CodeTwelveInANameClearsTheScreenAndCodeSevenOnlyBeeps) {
  fillScreen();
  text.locate(12, 20);
  text.printText(
      "AB\x0C"
      "C\x07"
      "D");
  reference.clearScreen();
  expectGlyph(1, 1, 'C');
  expectGlyph(1, 2, 'D');
  EXPECT_EQ(screen.pixels(), expected.pixels());
  EXPECT_EQ(cursor(), (Cell{1, 3}));
  EXPECT_EQ(beeps, 1);
}

TEST_F(TextGridTest, APrintedCharacterReplacesItsWholeCellWithTheGlyph) {
  for (const int code : {1, 26, 65, 130, 174, 175, 219, 220, 221, 222, 223, 250, 0, 32, 255}) {
    screen.fillBox(80, 40, 87, 47, 2);  // cell (6, 11)
    text.locate(6, 11);
    text.printText(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(cellOf(screen, 6, 11), glyphOf(static_cast<std::uint8_t>(code))) << code;
  }
}

TEST_F(TextGridTest, BlockCharactersFillTheirPartOfTheCell) {
  // Independent of the font table: full, lower, left, right and upper half blocks.
  const std::vector<std::pair<int, std::function<bool(int, int)>>> blocks{
      {219, [](int, int) { return true; }},    {220, [](int, int y) { return y >= 4; }},
      {221, [](int x, int) { return x < 4; }}, {222, [](int x, int) { return x >= 4; }},
      {223, [](int, int y) { return y < 4; }},
  };
  for (const auto& [code, inked] : blocks) {
    text.locate(3, 13);
    text.printText(std::string(1, static_cast<char>(code)));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(screen.pixelColour(96 + x, 16 + y), inked(x, y) ? 3 : 0) << code;
      }
    }
  }
}

TEST_F(TextGridTest, TabToWritesBlanksUpToTheColumnAfterALineEndIfBeyondIt) {
  struct Case {
    Cell start;
    int column;
    Cell end;
    std::vector<Cell> blanked;  // first and last cell written with blanks
    bool scrolls = false;
  };
  const std::vector<Case> cases{
      {{3, 5}, 13, {3, 13}, {{3, 5}, {3, 12}}},
      {{3, 13}, 13, {3, 13}, {}},
      {{3, 20}, 13, {4, 13}, {{4, 1}, {4, 12}}},
      {{3, 1}, 1, {3, 1}, {}},
      {{3, 1}, 40, {3, 40}, {{3, 1}, {3, 39}}},
      {{3, 5}, 50, {3, 10}, {{3, 5}, {3, 9}}},  // beyond the row: counted round
      {{3, 5}, 0, {4, 1}, {}},                  // below 1: column 1
      {{24, 20}, 3, {24, 3}, {{24, 1}, {24, 2}}, true},
  };
  for (const Case& c : cases) {
    Screen fresh;
    fresh.fillBox(0, 0, 319, 199, 1);
    Screen want = fresh;
    TextGrid grid(fresh, assets::cp437Font(), [] {});
    TextGrid wanted(want, assets::cp437Font(), [] {});
    grid.locate(c.start.first, c.start.second);
    grid.tabTo(c.column);
    if (c.scrolls) want.scrollUp(8, 191, 8);
    if (!c.blanked.empty()) {
      for (int column = c.blanked[0].second; column <= c.blanked[1].second; ++column) {
        wanted.drawGlyph(c.blanked[0].first, column, ' ');
      }
    }
    const std::string what =
        "tab to " + std::to_string(c.column) + " from column " + std::to_string(c.start.second);
    EXPECT_EQ(fresh.pixels(), want.pixels()) << what;
    EXPECT_EQ(Cell(grid.cursorRow(), grid.cursorColumn()), c.end) << what;
  }
}

TEST_F(TextGridTest, LocateOutsideTheGridFailsWith5AndKeepsTheCursor) {
  text.locate(7, 9);
  for (const auto& [row, column] :
       std::vector<Cell>{{0, 1}, {26, 1}, {1, 0}, {1, 41}, {-5, -5}, {25, 41}}) {
    EXPECT_EQ(failureOf([&] { text.locate(row, column); }), 5) << row << "," << column;
    EXPECT_EQ(cursor(), (Cell{7, 9}));
  }
  text.locate(25, 40);
  EXPECT_EQ(cursor(), (Cell{25, 40}));
  text.locate(1, 1);
  EXPECT_EQ(cursor(), (Cell{1, 1}));
}

TEST_F(TextGridTest, ClearScreenBlanksEverythingAndHomesTheCursor) {
  fillScreen();
  text.locate(20, 20);
  text.clearScreen();
  EXPECT_EQ(screen.pixels(), Screen().pixels());
  EXPECT_EQ(cursor(), (Cell{1, 1}));
}

TEST_F(TextGridTest, ReprintingTheSameTextLeavesTheGenerationAlone) {
  text.locate(24, 31);
  text.printText("13:05:07");
  const auto printed = screen.generation();
  for (int i = 0; i < 100; ++i) {
    text.locate(24, 31);
    text.printText("13:05:07");
  }
  EXPECT_EQ(screen.generation(), printed);
  text.locate(24, 31);
  text.printText("13:05:08");
  EXPECT_GT(screen.generation(), printed);
}

// The clock's text printed again after something else drew over its cells (a sprite, a line,
// a scroll of the rows above, a cleared screen, an eight-pixel cell) shows whole again, its
// cursor where a print leaves it: a reprint that finds its cells unchanged draws nothing, one
// that finds them drawn over draws them. The same through printAt, which puts the cursor back.
TEST_F(TextGridTest, ATextReprintedOverWhatDrewOnItsCellsShowsAgain) {
  const testing_support::TestSprite sprite{"3333", "3333"};
  const std::pair<const char*, std::function<void(Screen&, TextGrid&)>> overdraws[] = {
      {"sprite",
       [&](Screen& s, TextGrid&) {
         s.putSprite(8 * 31 + 2, 8 * 22 + 3, sprite.sprite(), machine::SpriteAction::xorAction);
       }},
      {"line", [](Screen& s, TextGrid&) { s.drawLine(0, 8 * 22 + 4, 319, 8 * 22 + 4, 1); }},
      {"cell", [](Screen& s, TextGrid&) { s.putCharacterCell(8 * 33, 8 * 22, {}); }},
      {"scroll",
       [](Screen&, TextGrid& t) {
         t.locate(24, 1);
         t.printLine("");
       }},
      {"clear", [](Screen&, TextGrid& t) { t.clearScreen(); }},
  };
  const std::pair<const char*, std::function<void(TextGrid&, const char*)>> prints[] = {
      {"printText",
       [](TextGrid& t, const char* s) {
         t.locate(23, 31);
         t.printText(s);
       }},
      {"printAt",
       [](TextGrid& t, const char* s) {
         t.locate(2, 5);
         t.printAt(23, 31, s);
       }},
  };
  for (const auto& [how, print] : prints) {
    for (const auto& [name, overdraw] : overdraws) {
      Screen shown;
      TextGrid grid{shown, assets::cp437Font(), [] {}};
      grid.locate(24, 31);
      grid.printText("99:99:99");  // what scrolls into row 23
      print(grid, "13:05:07");
      print(grid, "13:05:07");
      overdraw(shown, grid);
      print(grid, "13:05:07");
      const Cell after = how == std::string("printAt") ? Cell{2, 5} : Cell{23, 39};
      EXPECT_EQ(Cell(grid.cursorRow(), grid.cursorColumn()), after) << how << ", " << name;
      for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(cellOf(shown, 23, 31 + k), glyphOf(static_cast<std::uint8_t>("13:05:07"[k])))
            << how << ", " << name << ", column " << 31 + k;
      }
    }
  }
}

// printAt does what locate, printText and locate back do, however often it repeats: a text
// of control codes beeps each time, another text or another place is printed, a place
// outside the grid fails with error 5 and leaves the cursor.
TEST_F(TextGridTest, PrintAtPrintsAtItsPlaceEachTimeAndPutsTheCursorBack) {
  text.locate(3, 7);
  text.printAt(24, 31, "13:05:07");
  text.printAt(24, 31, "13:05:07");
  text.printAt(24, 31, "A\x07");
  text.printAt(24, 31, "A\x07");
  EXPECT_EQ(beeps, 2);
  text.printAt(10, 2, "13:05:07");
  text.printAt(24, 31, "13:05:08");
  reference.locate(24, 31);
  reference.printText("13:05:08");
  reference.locate(10, 2);
  reference.printText("13:05:07");
  EXPECT_EQ(screen.pixels(), expected.pixels());
  EXPECT_EQ(cursor(), (Cell{3, 7}));
  EXPECT_EQ(failureOf([&] { text.printAt(26, 1, "X"); }), 5);
  EXPECT_EQ(cursor(), (Cell{3, 7}));
}

}  // namespace
