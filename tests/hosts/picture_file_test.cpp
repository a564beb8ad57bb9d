/*
 * Checks the way a screen becomes a PNG file and comes back. A sample picture is written in its
 * palette's colours, then read either by libpng alone, to judge the file itself, or by readPng,
 * which turns colours back into palette numbers. The player's view enlarges the same pixels to
 * 1600 × 1200, and the screenshots save that view under numbered names. The failure cases check
 * that an error is thrown and that files already in the folder keep their contents.
 */
#include "hosts/png/picture_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/font.h"
#include "hosts/png/screenshot.h"
#include "machine/test_sprite.h"
#include "machine/text_grid.h"
#include "support/test_support.h"

namespace {

using hosts::png::playerViewRgb;
using hosts::png::readPng;
using hosts::png::writePng;
using hosts::png::writeRgbPng;
using machine::Rgb;
using machine::Screen;
using machine::SpriteAction;
using machine::TextGrid;
using testing_support::TempDir;
using testing_support::TestSprite;

// A picture with a bit of everything the screen draws.
Screen samplePicture() {
  Screen screen;
  TextGrid text(screen, assets::cp437Font(), [] {});
  text.locate(3, 10);
  text.printLine("\xDB\xDC\xDD\xDE\xDF \xDB\xDF\xDC\xDB \xDD\xDE \x1A");
  text.tabTo(10);
  text.printLine("\xAE Le serpent \xAF");
  text.tabTo(10);
  // The literal is split because a hex escape takes in every hex digit after it: the c of "cr" and
  // the a of "ation" would otherwise become part of \x82.
  text.printText(
      "caf\x82 \xFA r\x82"
      "cr\x82"
      "ation");
  screen.drawEllipse(160, 35, 147, 2, 0.23);
  screen.drawBox(8, 88, 150, 160, 1);
  screen.fillBox(20, 100, 70, 148, 3);
  screen.drawLine(170, 90, 310, 90, 2);
  screen.drawLineTo(310, 160, 2);
  screen.drawLineTo(170, 160, 1);
  screen.drawLine(175, 95, 305, 155, 3);
  const TestSprite snake{"01111110", "12222221", "12333321", "12333321", "12222221", "01111110"};
  // The sprite uses all four colours, so each way of putting it is seen over a filled and an empty
  // background. Under XOR, colour 3 below turns 1 into 2, 2 into 1 and 3 into 0.
  screen.putSprite(40, 110, snake.sprite(), SpriteAction::xorAction);  // over colour 3
  screen.putSprite(90, 110, snake.sprite(), SpriteAction::xorAction);  // over colour 0
  screen.putSprite(40, 130, snake.sprite(), SpriteAction::overwrite);  // over colour 3
  screen.putSprite(90, 130, snake.sprite(), SpriteAction::overwrite);  // over colour 0
  text.locate(25, 2);
  text.printText("Score:  42   \xAF 13:05:07");
  return screen;
}

// The RGB pixels of a PNG file as libpng reads them, without the game's own reading.
std::vector<std::uint8_t> rgbOf(const std::filesystem::path& path, int& width, int& height) {
  // libpng's simplified reading needs a zeroed structure with the version set. On failure the
  // result is empty, and width and height keep the caller's values.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return {};
  // The format must be chosen before the size is computed, since PNG_IMAGE_SIZE depends on it.
  // With RGB each pixel takes three bytes, and rows follow each other without padding.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST(PictureFile, TheTestPictureIsWrittenInThePaletteColoursAndReadsBack) {
  const Screen screen = samplePicture();
  const auto path = testing_support::outputPath("test-picture.png");
  writePng(path, screen);
  int width = 0, height = 0;
  const auto rgb = rgbOf(path, width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {0, 0}, {13, 35}, {8, 88}, {30, 105}, {240, 90}, {310, 120}, {72, 16}}) {
    const auto colour = machine::cgaPalette0[static_cast<std::size_t>(screen.pixelColour(x, y))];
    // Three bytes a pixel, row after row: (8, 88) starts at byte 3 × (88 × 320 + 8) = 84504.
    const std::size_t at = 3 * static_cast<std::size_t>(y * 320 + x);
    EXPECT_EQ((Rgb{rgb[at], rgb[at + 1], rgb[at + 2]}), colour) << x << "," << y;
  }
  // These fix the palette numbers themselves. The loop above compares the file only with what the
  // screen holds, so it would also pass if the sample had been drawn in other colours.
  EXPECT_EQ(screen.pixelColour(13, 35), 2);   // red (170, 0, 0)
  EXPECT_EQ(screen.pixelColour(8, 88), 1);    // green (0, 170, 0)
  EXPECT_EQ(screen.pixelColour(30, 105), 3);  // brown (170, 85, 0)
  const auto back = readPng(path, machine::cgaPalette0);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, screen.pixels());
}

TEST(PictureFile, AnotherPaletteIsWrittenAndReadWithItsOwnColours) {
  TempDir dir;
  Screen screen = samplePicture();
  screen.setPalette(1, 1);
  writePng(dir.path() / "shot.png", screen);
  EXPECT_EQ(readPng(dir.path() / "shot.png", screen.palette()), screen.pixels());
  // The same file read with the wrong palette gives nothing, rather than a picture in the nearest
  // colours.
  EXPECT_EQ(readPng(dir.path() / "shot.png", machine::cgaPalette0), std::nullopt);
}

TEST(PictureFile, WritingReplacesAnOldPictureAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.path() / "shot.png";
  writePng(path, samplePicture());
  const Screen blank;
  writePng(path, blank);
  EXPECT_EQ(readPng(path, machine::cgaPalette0), blank.pixels());
  // The folder is listed whole, so a temporary file left by either write would show up as a second
  // name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
}

TEST(PictureFile, WritingWhereNoFileCanBeMadeThrowsNamingIt) {
  TempDir dir;
  const auto path = dir.path() / "missing" / "shot.png";
  try {
    writePng(path, samplePicture());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
  // writePng does not create the missing folder, unlike saveScreenshot, which makes the folders it
  // needs.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(PictureFile, AnRgbPictureOfAnySizeIsWritten) {
  TempDir dir;
  std::vector<std::uint8_t> rgb(3 * 7 * 3);
  // Pixel (1, 1) in rows of 7 is number 1 × 7 + 1 = 8, and its first byte is the red one.
  rgb[3 * 8] = 200;  // (1, 1) reddish
  writeRgbPng(dir.path() / "small.png", 7, 3, rgb);
  int width = 0, height = 0;
  EXPECT_EQ(rgbOf(dir.path() / "small.png", width, height), rgb);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 3);
  // Four rows of 7 need 84 bytes and the buffer has 63. The size must be refused without leaving a
  // file behind.
  EXPECT_THROW(writeRgbPng(dir.path() / "bad.png", 7, 4, rgb), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.png"));
}

TEST(PictureFile, ReadingGivesNothingForFilesThatAreNotAScreenPicture) {
  TempDir dir;
  std::vector<std::uint8_t> black(3 * 320 * 200, 0);
  writeRgbPng(dir.path() / "black.png", 320, 200, black);
  EXPECT_EQ(readPng(dir.path() / "black.png", machine::cgaPalette0), Screen().pixels());

  std::vector<std::uint8_t> odd = black;
  // The last blue byte of the picture becomes 3, so the pixel is (0, 0, 3), almost black. It must
  // still be refused, which takes an exact comparison that goes on to the final pixel.
  odd[3 * (200 * 320 - 1) + 2] = 3;  // one pixel of no palette colour, the last
  writeRgbPng(dir.path() / "odd.png", 320, 200, odd);
  // All its pixels are black, a valid colour, so only the width of 319 can be the reason for
  // refusing it.
  writeRgbPng(dir.path() / "small.png", 319, 200, std::vector<std::uint8_t>(3 * 319 * 200, 0));
  testing_support::writeFile(dir.path() / "text.png", "not a picture\n");
  for (const char* name : {"missing.png", "odd.png", "small.png", "text.png"}) {
    EXPECT_EQ(readPng(dir.path() / name, machine::cgaPalette0), std::nullopt) << name;
  }
}

// The colour of pixel (x, y) of a 1600 × 1200 view.
Rgb viewColour(const std::vector<std::uint8_t>& view, int x, int y) {
  const auto at = static_cast<std::size_t>(3 * (y * 1600 + x));
  return {view[at], view[at + 1], view[at + 2]};
}

TEST(PlayerView, EveryScreenPixelIsABlockFiveWideAndSixTall) {
  const Screen screen = samplePicture();
  const auto view = playerViewRgb(screen.pixels(), screen.palette());
  ASSERT_EQ(view.size(), 3u * 1600 * 1200);
  // Mismatches are counted and checked once, because an expectation for each of the 1,920,000
  // pixels would be slow and flood the output on failure.
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      wrong += viewColour(view, x, y) != screen.palette()[screen.pixelColour(x / 5, y / 6)];
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PlayerView, ALonePixelCoversExactlyItsBlock) {
  // One lit pixel at each corner and one inside: its block and nothing beside it.
  struct Case {
    int x, y;
  };
  // For (17, 123) the block is x 85 to 89 and y 738 to 743. With 5 × 6 = 30 lit pixels and none
  // misplaced, the block is filled exactly.
  for (const Case c : {Case{0, 0}, Case{319, 0}, Case{0, 199}, Case{319, 199}, Case{17, 123}}) {
    Screen screen;
    screen.fillBox(c.x, c.y, c.x, c.y, 2);
    const auto view = playerViewRgb(screen.pixels(), screen.palette());
    int lit = 0, misplaced = 0;
    for (int y = 0; y < 1200; ++y) {
      for (int x = 0; x < 1600; ++x) {
        if (viewColour(view, x, y) == screen.palette()[0]) continue;
        ++lit;
        misplaced += x / 5 != c.x || y / 6 != c.y;
      }
    }
    EXPECT_EQ(lit, 30) << c.x << "," << c.y;
    EXPECT_EQ(misplaced, 0) << c.x << "," << c.y;
  }
}

// The window's screenshots: the player's view, under a name that is never anyone else's.
TEST(Screenshot, SavesThePlayersViewAt1600By1200) {
  TempDir dir;
  const Screen screen = samplePicture();
  const auto saved = hosts::png::saveScreenshot(dir.path() / "Pictures" / "new", screen);
  EXPECT_EQ(saved, dir.path() / "Pictures" / "new" / "durlo-0001.png") << "its folder is made";
  int width = 0, height = 0;
  EXPECT_EQ(rgbOf(saved, width, height), playerViewRgb(screen.pixels(), screen.palette()));
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
}

TEST(Screenshot, TakesTheNumberAfterTheHighestAndOverwritesNothing) {
  TempDir dir;
  // Each file holds its own name, so an overwritten one is noticed below. Only 1 and 7 count here:
  // 12 has too few digits, x is no number and 99 has another prefix. The gap from 2 to 6 is not
  // filled.
  for (const char* name :
       {"durlo-0001.png", "durlo-0007.png", "durlo-12.png", "durlo-x.png", "other-0099.png"}) {
    testing_support::writeFile(dir.path() / name, name);
  }
  const Screen screen = samplePicture();
  EXPECT_EQ(hosts::png::saveScreenshot(dir.path(), screen).filename(), "durlo-0008.png");
  EXPECT_EQ(hosts::png::saveScreenshot(dir.path(), screen).filename(), "durlo-0009.png");
  for (const char* name : {"durlo-0001.png", "durlo-0007.png", "durlo-12.png"}) {
    EXPECT_EQ(testing_support::readFile(dir.path() / name), name) << "the player's own file";
  }
}

TEST(Screenshot, IsBlackWhileTheDisplayIsSwitchedOff) {
  TempDir dir;
  Screen screen = samplePicture();
  screen.setDisplayEnabled(false);
  int width = 0, height = 0;
  const auto rgb = rgbOf(hosts::png::saveScreenshot(dir.path(), screen), width, height);
  // This must stop the test on a failed read: rgbOf then returns an empty vector, and all_of is
  // true for an empty range.
  ASSERT_EQ(rgb.size(), 1600u * 1200u * 3u);
  EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Screenshot, AFolderThatCannotBeMadeThrowsNamingIt) {
  TempDir dir;
  // A plain file already has the folder's name, so the folder cannot be made. The file must
  // survive the attempt.
  testing_support::writeFile(dir.path() / "Pictures", "a file, not a folder");
  try {
    hosts::png::saveScreenshot(dir.path() / "Pictures", samplePicture());
    FAIL() << "no screenshot can be saved there";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Pictures"), std::string::npos) << e.what();
  }
  EXPECT_EQ(testing_support::readFile(dir.path() / "Pictures"), "a file, not a folder");
}

// The numbers stop before the integer's limit: past the last one, a screenshot is refused
// with the reason, and no other name is made.
TEST(Screenshot, NumbersEndBeforeTheIntegersLimit) {
  // The padding to four digits is only a minimum, so longer numbers count too. The last two names
  // hold the largest 32-bit integer and a number too large even for 64 bits; both must be refused,
  // not wrapped round or ignored.
  const struct {
    const char* present;
    const char* saved;  // nothing: refused
  } cases[] = {
      {"durlo-99999998.png", "durlo-99999999.png"},
      {"durlo-99999999.png", nullptr},
      {"durlo-2147483647.png", nullptr},
      {"durlo-99999999999999999999.png", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.present);
    TempDir dir;
    testing_support::writeFile(dir.path() / c.present, "the player's");
    if (c.saved) {
      EXPECT_EQ(hosts::png::saveScreenshot(dir.path(), samplePicture()).filename(), c.saved);
      continue;
    }
    try {
      hosts::png::saveScreenshot(dir.path(), samplePicture());
      ADD_FAILURE() << "a screenshot was saved";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("durlo-99999999.png is the last number"),
                std::string::npos)
          << e.what();
    }
    // One entry means that only the player's file is there: the refused screenshot left no picture
    // and no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// A picture's name that is a symbolic link is refused: neither the link nor what it leads to
// is written, wherever it leads.
TEST(PictureFile, ASymbolicLinkOfThePicturesNameIsRefused) {
  TempDir dir;
  testing_support::writeFile(dir.path() / "durlo.rec", "the records");
  // The relative target is resolved from the link's own folder, so x.png leads to the records file
  // beside it.
  std::filesystem::create_symlink("durlo.rec", dir.path() / "x.png");
  EXPECT_THROW(hosts::png::writePng(dir.path() / "x.png", samplePicture()), std::runtime_error);
  // Both checks are needed: writing through the link would change the records, while renaming a
  // new file over it would spare them but replace the link.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "x.png"));
  EXPECT_EQ(testing_support::readFile(dir.path() / "durlo.rec"), "the records");
}

}  // namespace
