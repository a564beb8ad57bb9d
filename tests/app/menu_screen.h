// What the options menu looks like on the screen: its rows, its pointer, its name cursor.
#pragma once

#include <array>
#include <string>

#include "assets/sprites.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace testing_support {

// Calls `visit`(x, y) for every pixel of the three green brackets on each side of the menu.
template <typename Visit>
void forEachBracketPixel(Visit visit) {
  for (int k = 1; k <= 5; k += 2) {
    for (int x = k; x <= 24; ++x) visit(x, 88 + k);
    for (int x = k; x <= 56; ++x) visit(x, 166 - k);
    for (int x = 296; x <= 319 - k; ++x) visit(x, 88 + k);
    for (int x = 248; x <= 319 - k; ++x) visit(x, 166 - k);
    for (int y = 88 + k; y <= 166 - k; ++y) {
      visit(k, y);
      visit(319 - k, y);
    }
  }
}

// The brackets and the pointer lie over blank cells of the menu's rows; reading the rows
// leaves their pixels out.
inline PixelMask menuOverlays() {
  PixelMask mask;
  forEachBracketPixel([&](int x, int y) { maskPixel(mask, x, y); });
  for (int y = 102; y <= 153; ++y) {
    for (int x = 7; x <= 15; ++x) maskPixel(mask, x, y);
  }
  return mask;
}

// Whether every pixel of the brackets is colour 1.
inline bool bracketsDrawn(const machine::Screen& screen) {
  bool drawn = true;
  forEachBracketPixel([&](int x, int y) { drawn = drawn && screen.pixelColour(x, y) == 1; });
  return drawn;
}

// The entry (1..6) at which the pointer stands, 0 when it is nowhere, -1 when the pointer's
// column holds anything else besides it.
inline int pointerEntry(const machine::Screen& screen) {
  const auto& arrow = assets::spriteSet().menuArrow;
  int entry = 0;
  for (int k = 1; k <= 6; ++k) {
    if (showsSprite(screen, 7, 8 * k + 94, arrow)) entry = k;
  }
  for (int y = 96; y <= 160; ++y) {
    for (int x = 7; x <= 15; ++x) {
      const bool inPointer = entry > 0 && y >= 8 * entry + 94 && y <= 8 * entry + 105;
      if (!inPointer && screen.pixelColour(x, y) != 0) return -1;
    }
  }
  return entry;
}

// The place (1..9) of the name cursor, 0 when there is none, -1 when anything else shows in
// its three pixel rows (a cursor left behind, say) left of the frame lines of a finished game.
inline int cursorPlace(const machine::Screen& screen) {
  const auto& cursor = assets::spriteSet().nameCursor;
  int place = 0;
  for (int p = 1; p <= 9; ++p) {
    if (showsSprite(screen, 8 * p + 153, 168, cursor)) place = p;
  }
  for (int y = 168; y <= 170; ++y) {
    for (int x = 0; x < 304; ++x) {
      const bool inCursor = place > 0 && x >= 8 * place + 153 && x <= 8 * place + 160;
      if (!inCursor && screen.pixelColour(x, y) != 0) return -1;
    }
  }
  return place;
}

// The nine characters of the name field, row 21, columns 21 to 29.
inline ::testing::AssertionResult showsName(const machine::Screen& screen,
                                            const std::string& name) {
  return showsText(screen, 21, 21, name);
}

// Rows 12 to 21 of the menu for five record lines, as the player reads them.
inline std::array<std::string, 10> menuRows(const std::array<std::string, 5>& lines,
                                            const std::string& name) {
  return {
      "    OPTIONS       MEILLEURS SCORES      ",
      std::string(40, ' '),
      "  1  facile  : " + lines[0] + "  ",
      "  2  limit\x82  : " + lines[1] + "  ",
      "  3  rapide  : " + lines[2] + "  ",
      "  4  born\x82   : " + lines[3] + "  ",
      "  5  sp\x82"
      "cial : " +
          lines[4] + "  ",
      "  F  fin" + std::string(32, ' '),
      std::string(40, ' '),
      "         Votre nom: " + name + std::string(11, ' '),
  };
}

// Whether rows 12 to 21 hold these texts, cell by cell, under the brackets and the pointer.
inline ::testing::AssertionResult showsMenuRows(const machine::Screen& screen,
                                                const std::array<std::string, 10>& rows) {
  const PixelMask overlays = menuOverlays();
  for (int r = 0; r < 10; ++r) {
    auto result = showsText(screen, 12 + r, 1, rows[static_cast<std::size_t>(r)], &overlays);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

// Whether the menu stands on the screen (its header row is there).
inline bool menuShown(const machine::Screen& screen) {
  const PixelMask overlays = menuOverlays();
  return showsText(screen, 12, 1, "    OPTIONS       MEILLEURS SCORES      ", &overlays);
}

// Whether a game's status row stands on the screen.
inline bool statusRowShown(const machine::Screen& screen) {
  return showsText(screen, 24, 2, "SCORE");
}

// `action` runs in the first wait from now on in which the menu is shown.
inline void whenMenuIsShown(ProgramRun& run, std::function<void()> action) {
  run.when([&run] { return menuShown(run.m.screen); }, std::move(action), run.h.clock.now());
}

// `action` runs once the menu, left now, has gone and come back (after a game).
inline void whenMenuIsBack(ProgramRun& run, std::function<void()> action) {
  run.when([&run] { return !menuShown(run.m.screen); },
           [&run, action = std::move(action)] { whenMenuIsShown(run, action); }, run.h.clock.now());
}

}  // namespace testing_support
