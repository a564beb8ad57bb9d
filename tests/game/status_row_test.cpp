// The status row: the text, the big digits of the score and the record, and the clock.
#include "game/status_row.h"

#include "game_test_fixture.h"
#include "support/screen_reading.h"

namespace game_test {
namespace {

class StatusRowTest : public GameTest {
 protected:
  bool showsText(int row, int column, std::string_view text) const {
    return testing_support::showsText(hm.m.screen, row, column, text);
  }
  bool showsChar(int row, int column, unsigned char code) const {
    return testing_support::cellShows(hm.m.screen, row, column, code);
  }
  // The three big digits of a field, e.g. "042".
  bool showsDigits(int leftX, std::string_view digits) const {
    for (int k = 0; k < 3; ++k)
      if (!shows(leftX + 13 * k, 181, sprites().digits[static_cast<std::size_t>(digits[k] - '0')]))
        return false;
    return true;
  }
};

TEST_F(StatusRowTest, AtTheStartScoreIsZeroAndRecordHasLeadingZeros) {
  p.state.recordLines[3] = recordLine(42);
  startGame(3);
  EXPECT_TRUE(showsText(24, 2, "SCORE"));
  EXPECT_TRUE(showsChar(24, 13, 0xAE));
  EXPECT_TRUE(showsChar(24, 19, 0xAF));
  EXPECT_TRUE(showsText(24, 21, "OPTION 3 "));
  EXPECT_TRUE(showsDigits(54, "000"));
  EXPECT_TRUE(showsDigits(107, "042"));
  EXPECT_EQ(p.state.recordScore, 42);
  EXPECT_EQ(p.state.score, 0);
  // The two-pixel gaps between the digits stay blank.
  for (int y = 181; y <= 193; ++y) {
    EXPECT_EQ(pixel(65, y), 0);
    EXPECT_EQ(pixel(66, y), 0);
  }
}

TEST_F(StatusRowTest, RecordOfZeroShowsAsZeros) {
  p.state.recordLines[1] = recordLine(0);
  startGame(1);
  EXPECT_TRUE(showsDigits(107, "000"));
}

TEST_F(StatusRowTest, DigitsShowTheLastThreePlacesOfAnyScore) {
  startGame(1);
  const std::vector<std::pair<int, const char*>> values{
      {7, "007"}, {999, "999"}, {1000, "000"}, {1234, "234"}, {32767, "767"}, {5, "005"}};
  for (const auto& [value, digits] : values) {
    game::drawScoreDigits(p, value, 54);
    EXPECT_TRUE(showsDigits(54, digits)) << value;
  }
  const auto picture = hm.m.screen.pixels();
  game::drawScoreDigits(p, 5, 54);
  EXPECT_EQ(hm.m.screen.pixels(), picture);
}

TEST_F(StatusRowTest, ClockGoesToRow24AndTheCursorComesBack) {
  startGame(1);
  hm.m.locate(23, 1);
  hm.m.waitUntil(hm.m.now() + machine::fromMilliseconds(3000));
  game::showClock(p);
  EXPECT_EQ(hm.m.cursorRow(), 23);
  EXPECT_EQ(hm.m.cursorColumn(), 1);
  EXPECT_TRUE(showsText(24, 31, hm.m.clockText()));
  EXPECT_TRUE(showsText(24, 21, "OPTION 1 "));
  EXPECT_TRUE(showsDigits(54, "000"));
  // Column 30 and columns 39 and 40 stay untouched, inside the status box's outline.
  for (int y = 184; y <= 191; ++y) {
    for (int x = 232; x <= 239; ++x) EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
    for (int x = 304; x <= 318; ++x) EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(StatusRowTest, SetUpPrintsTheClockOfItsMoment) {
  startGame(2);
  // The first timeStep of set-up ran at 13:05:07, before the start tune.
  EXPECT_TRUE(showsText(24, 31, "13:05:07"));
  ASSERT_TRUE(game::runTick(p));
  EXPECT_TRUE(showsText(24, 31, hm.m.clockText()));
}

}  // namespace
}  // namespace game_test
