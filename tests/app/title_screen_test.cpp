// The title picture: built out of sight, shown whole, and left standing around the first menu.
#include "app/title_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/sprites.h"
#include "hosts/png/picture_file.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace {

using machine::Screen;
using testing_support::ms;

// Keeps every picture the host is given, with the state of the display switch.
struct RecordingDisplay : machine::Display {
  void present(const Screen& screen) override {
    if (pictures.size() < 3) pictures.push_back(screen.pixels());
    if (!screen.displayEnabled()) ++presentedWhileOff;
    ++presented;
  }
  std::vector<Screen::Pixels> pictures;
  int presented = 0;
  int presentedWhileOff = 0;
};

// The title alone, drawn on a fresh screen as start-up leaves it.
Screen titleAlone() {
  testing_support::HeadlessMachine h;
  game::Program p{h.m, {}, &assets::spriteSet()};
  h.m.setGraphicsMode();
  app::drawTitleScreen(p);
  return h.m.screen;
}

// Whether a pixel lies where the menu prints or the clock runs.
bool menuOrClock(int x, int y) {
  return (y >= 88 && y <= 175) || (y >= 184 && y <= 191 && x >= 240 && x <= 303);
}

TEST(TitleScreen, NothingIsShownUntilThePictureIsWholeAndTheMenuFollowsWithoutAKey) {
  testing_support::ProgramRun run;
  run.installRecords(testing_support::shippedRecords());
  RecordingDisplay display;
  // Every waiting point shows the picture as it stands, as a window's clock may.
  run.h.clock.onWait([&](machine::Time) { display.present(run.m.screen); });
  Screen withMenu;
  run.at(ms(100), [&] { withMenu = run.m.screen; });
  run.closeAt(ms(200));
  EXPECT_EQ(run.run(), 0);

  EXPECT_EQ(display.presentedWhileOff, 0);
  ASSERT_FALSE(display.pictures.empty());
  const Screen title = titleAlone();
  const Screen::Pixels& first = display.pictures.front();
  int differing = 0, titleInMenuArea = 0;
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      const auto i = static_cast<std::size_t>(y * Screen::width + x);
      if (menuOrClock(x, y)) {
        if (title.pixels()[i] != 0) ++titleInMenuArea;
      } else if (first[i] != title.pixels()[i]) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the title missing from the first picture shown";
  EXPECT_EQ(titleInMenuArea, 0) << "title pixels where the menu and the clock go";
  // The menu stands in the first picture already: no key was needed to leave the title.
  Screen firstShown;
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      firstShown.setPixel(x, y, first[static_cast<std::size_t>(y * Screen::width + x)]);
    }
  }
  EXPECT_TRUE(testing_support::showsText(firstShown, 12, 5, "OPTIONS"));

  hosts::png::writePng(testing_support::outputPath("title_with_first_menu.png"), withMenu);
}

TEST(TitleScreen, TextsStandInTheirCellsAndTheCreditDoesNotScroll) {
  const Screen title = titleAlone();
  EXPECT_TRUE(testing_support::showsText(title, 5, 35, "V1.1"));
  EXPECT_TRUE(testing_support::showsText(title, 24, 1, "ZAMBOR k."));
  for (int y = 176; y < Screen::height; ++y) {
    if (y >= 184 && y <= 191) continue;  // row 24, the credit's row
    for (int x = 0; x < Screen::width; ++x) {
      ASSERT_EQ(title.pixelColour(x, y), 0) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(TitleScreen, LogoIsMadeOfBlockCharactersAndTheTouchUpBoxes) {
  const Screen title = titleAlone();
  const auto inBox = [](int x, int y) {
    return (x >= 156 && x <= 163 && y >= 44 && y <= 47) ||
           (x >= 164 && x <= 171 && y >= 52 && y <= 55);
  };
  testing_support::PixelMask boxes;
  for (int y = 40; y < 56; ++y) {
    for (int x = 152; x < 176; ++x) {
      if (inBox(x, y)) testing_support::maskPixel(boxes, x, y);
    }
  }
  int blocks = 0;
  for (int row = 3; row <= 7; ++row) {
    for (int column = 13; column <= 34; ++column) {
      const int code = testing_support::cellCode(title, row, column, &boxes);
      EXPECT_TRUE(code == 32 || (code >= 219 && code <= 223))
          << "row " << row << ", column " << column << " shows code " << code;
      if (code != 32) ++blocks;
    }
  }
  EXPECT_GT(blocks, 40) << "four block letters of five rows";
  for (int y = 40; y < 56; ++y) {
    for (int x = 152; x < 176; ++x) {
      if (inBox(x, y)) {
        EXPECT_EQ(title.pixelColour(x, y), 3) << "(" << x << ", " << y << ")";
      }
    }
  }
}

// The ellipse comes after the texts: the blanks that lead the logo rows cross its left arc,
// and it must stay whole over them.
TEST(TitleScreen, TheEllipseStandsWholeOverTheTexts) {
  const Screen title = titleAlone();
  Screen ellipse;
  ellipse.drawEllipse(160, 35, 147, 2, 0.23);
  int pixels = 0;
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      if (ellipse.pixelColour(x, y) == 0) continue;
      ++pixels;
      EXPECT_EQ(title.pixelColour(x, y), 2) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(pixels, 300);
}

TEST(TitleScreen, EverythingButTheCreditLiesInsideTheEllipseAndTheSnakeInItsRectangle) {
  const Screen title = titleAlone();
  Screen ellipse;
  ellipse.drawEllipse(160, 35, 147, 2, 0.23);
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      if (title.pixelColour(x, y) == 0 || ellipse.pixelColour(x, y) != 0) continue;
      if (y >= 184 && y <= 191 && x < 72) continue;  // the credit
      EXPECT_TRUE(x >= 13 && x <= 307 && y >= 1 && y <= 69) << "(" << x << ", " << y << ")";
      if (x < 96 && y >= 8 && y < 64) {
        EXPECT_TRUE(x >= 53 && x <= 84 && y >= 15 && y <= 57)
            << "snake pixel outside its rectangle at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
