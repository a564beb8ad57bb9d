#include "game/status_row.h"

#include <string>

namespace game {

namespace {

constexpr int digitTop = 181;   // big digits cover y 181..193, around text row 24
constexpr int digitPitch = 13;  // left edge to left edge: 11 pixels and a two-pixel gap
constexpr int statusRow = 24;
constexpr int clockColumn = 31;  // "hh:mm:ss" in columns 31..38

}  // namespace

// Prints the row's text for a new game; its blanks clear both digit fields.
void drawStatusRow(Program& p) {
  machine::Machine& m = p.m;
  m.locate(statusRow, 2);
  m.printText("SCORE      \xAE     \xAF OPTION");
  // The option in the numeric print form: sign place, digit, trailing blank (columns 27..29).
  m.printText(machine::numberText(p.state.gameOption) + " ");
}

// Draws a value as three big digits from leftX. Only the last three digits of a score of
// 1000 or more are shown, so the hundreds place never keeps a stale digit.
void drawScoreDigits(Program& p, int value, int leftX) {
  const int shown = value % 1000;
  const int places[3] = {shown / 100, shown % 100 / 10, shown % 10};
  for (int k = 0; k < 3; ++k) {
    const int d = places[k];
    if (d < 0 || d > 9) continue;  // a value below 0 has no digit to show there
    p.m.putSprite(leftX + digitPitch * k, digitTop, p.sprites->digits[static_cast<std::size_t>(d)],
                  machine::SpriteAction::overwrite);
  }
}

// Prints the time of day into the status row and puts the cursor back where its caller was
// writing.
void showClock(Program& p) {
  p.m.printAt(statusRow, clockColumn, p.m.clockText());
}

}  // namespace game
