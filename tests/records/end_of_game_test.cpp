// The end of a game: the verdict, the new record line, the wait before the menu.
#include "records/end_of_game.h"

#include <gtest/gtest.h>

#include "game/pace.h"
#include "support/program_run.h"
#include "support/recording_sink.h"
#include "support/screen_reading.h"

namespace {

using testing_support::HeadlessMachine;
using testing_support::ms;

// 23 characters: three digits, a blank, code AF, nine for the name, a blank and eight for the
// date. The literal is split because a hex escape would swallow the digits after it.
const std::string shippedLine =
    "000 \xAF          20\xFA"
    "12\xFA"
    "26";

// A game that has just ended: its option, score and the record line it played against.
struct EndOfGame {
  // The default start, 5 March 1987 at 13:05:07, is where the dates in the expected record lines
  // come from.
  explicit EndOfGame(machine::LocalTime start = {1987, 3, 5, 13, 5, 7, 0}) : h(start) {
    h.m.setGraphicsMode();
    h.m.tones.addSink(&sound);
    // Options count from 1, so entry 0 is left alone.
    for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = shippedLine;
    p.state.playerName = std::string(9, ' ');
    p.state.gameOption = 1;
    p.state.speedFactor = 40;
    // Set so that a test can see endGame clear it.
    p.state.gameInProgress = true;
  }
  // Runs a whole end of game and returns once the wait for the menu is over, on virtual time. Only
  // the given option's line is replaced; the others keep shippedLine, which shows whether a record
  // was written to the wrong option.
  void end(int option, int score, const std::string& record, const std::string& name) {
    p.state.gameOption = static_cast<game::Int>(option);
    p.state.score = static_cast<game::Int>(score);
    p.state.recordLines[option] = record;
    p.state.playerName = name;
    records::endGame(p);
  }

  // Comes before p, whose initialiser uses h.m.
  HeadlessMachine h;
  game::Program p{h.m, {}, &assets::spriteSet()};
  testing_support::RecordingSink sound;
};

TEST(EndOfGame, AScoreAboveTheRecordStoresANewLineAndAnyOtherLoses) {
  struct Case {
    const char* what;
    int score;
    std::string record;
    std::string name;
    std::string message;  // from row 22, column 5
    std::string line;     // the option's line afterwards
  };
  // The end of a line stored on the default date: the blank after the name, then day, month and
  // year.
  const std::string march =
      " 05\xFA"
      "03\xFA"
      "87";
  // The record counts as the number at the start of its line, and only a greater score wins: 12
  // loses to 12.5 and 13 beats it. A negative record counts as 0, so 0 points still lose to -05.
  // The message drops the name's trailing blanks but keeps leading and inner ones, while the
  // stored line keeps all nine characters.
  const std::vector<Case> cases{
      {"no points against 000", 0, shippedLine, "         ", " PERDU !  ", shippedLine},
      {"one point against 000", 1, shippedLine, "         ", " BRAVO !  ",
       "001 \xAF         " + march},
      {"an equal score loses", 42,
       "042 \xAF"
       "ANNE     " +
           march,
       "PAUL     ", " PERDU ! PAUL ",
       "042 \xAF"
       "ANNE     " +
           march},
      {"one more wins", 43,
       "042 \xAF"
       "ANNE     " +
           march,
       "PAUL     ", " BRAVO ! PAUL ",
       "043 \xAF"
       "PAUL     " +
           march},
      {"three digits", 456, shippedLine, "ABCDEFGHI", " BRAVO ! ABCDEFGHI ",
       "456 \xAF"
       "ABCDEFGHI" +
           march},
      {"blanks inside the name stay", 7, shippedLine, " J  P    ", " BRAVO !  J  P ",
       "007 \xAF J  P    " + march},
      {"a score of 1000 is kept as 999", 1000,
       "998 \xAF"
       "ANNE     " +
           march,
       "PAUL     ", " BRAVO ! PAUL ",
       "999 \xAF"
       "PAUL     " +
           march},
      {"a name holding code 26", 5, shippedLine,
       "A\x1A"
       "B      ",
       " BRAVO ! A\x1A"
       "B ",
       "005 \xAF"
       "A\x1A"
       "B      " +
           march},
      {"the record's fraction counts", 12,
       "12.5 \xAF"
       "ANNE    " +
           march,
       "PAUL     ", " PERDU ! PAUL ",
       "12.5 \xAF"
       "ANNE    " +
           march},
      {"and is passed by the next point", 13,
       "12.5 \xAF"
       "ANNE    " +
           march,
       "PAUL     ", " BRAVO ! PAUL ",
       "013 \xAF"
       "PAUL     " +
           march},
      {"no points against a line below zero, which the game took as 0", 0,
       "-05 \xAF"
       "ANNE     " +
           march,
       "PAUL     ", " PERDU ! PAUL ",
       "-05 \xAF"
       "ANNE     " +
           march},
      {"one point against a line below zero", 1,
       "-05 \xAF"
       "ANNE     " +
           march,
       "PAUL     ", " BRAVO ! PAUL ",
       "001 \xAF"
       "PAUL     " +
           march},
      {"a line beyond a double is never beaten", 999,
       "1E999 \xAF"
       "ANNE   " +
           march,
       "PAUL     ", " PERDU ! PAUL ",
       "1E999 \xAF"
       "ANNE   " +
           march},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first and last options, each also used to check that the other one's line is untouched.
    for (int option : {1, 5}) {
      EndOfGame game;
      // Any value but 0 will do, so that the 0 expected below proves that endGame cleared it.
      game.p.state.timeLeft = 100;
      game.end(option, c.score, c.record, c.name);
      EXPECT_TRUE(testing_support::showsText(game.h.m.screen, 22, 5, c.message));
      EXPECT_EQ(game.p.state.recordLines[option], c.line);
      // Holds for kept lines too, since each record in the table is padded to the same length: a
      // longer number such as "12.5" goes with a shorter name field.
      EXPECT_EQ(game.p.state.recordLines[option].size(), 23u);
      EXPECT_EQ(game.p.state.recordLines[option == 1 ? 5 : 1], shippedLine);
      EXPECT_EQ(game.p.state.timeLeft, 0);
      EXPECT_FALSE(game.p.state.gameInProgress);
      EXPECT_EQ(game.p.state.recordsChanged, 0) << "the game's own point noted the record";
      ASSERT_FALSE(game.sound.entries.empty());
      const bool record = c.message.starts_with(" BRAVO");
      // The first entry tells the verdicts apart: 128 units, or 4 ticks, for a record and 256
      // units, or 8 ticks, for a loss.
      EXPECT_EQ(game.sound.entries.front().frequency, record ? 800 : 99);
      EXPECT_EQ(game.sound.entries.front().units, record ? 128 : 256);
    }
  }
}

// The year 2000 shows that the two digits keep their leading zero, and day 31 that the day comes
// before the month.
TEST(EndOfGame, TheDateIsDayMonthAndTheYearsLastTwoDigits) {
  EndOfGame game({2000, 12, 31, 8, 0, 0, 0});
  game.end(2, 3, shippedLine, "PAUL     ");
  EXPECT_EQ(game.p.state.recordLines[2],
            "003 \xAF"
            "PAUL      31\xFA"
            "12\xFA"
            "00");
}

TEST(EndOfGame, TheResultWaitCountsPassesBySpeedFactor) {
  for (int speed : {0, 40, 255}) {
    EndOfGame game;
    game.p.state.speedFactor = static_cast<game::Int>(speed);
    // Three passes are added per step of the speed factor: 1201 passes at 0, 1321 at 40 and 1966
    // at 255.
    game.end(1, 0, shippedLine, "         ");
    // The verdict of a lost game waits for nothing: the wait starts at program time 0.
    EXPECT_EQ(game.h.m.now(), (1201 + 3 * speed) * game::resultPass) << "speed byte " << speed;
    // The last pass showed the time of its start, one pass before the end.
    const machine::LocalTime lastShown =
        hosts::addTime({1987, 3, 5, 13, 5, 7, 0}, game.h.m.now() - game::resultPass);
    EXPECT_TRUE(testing_support::showsText(game.h.m.screen, 24, 31, machine::clockText(lastShown)))
        << "the clock runs during the wait";
  }
}

TEST(EndOfGame, KeysFromTheGameDoNotCutTheWaitButANewOneDoesAndGoesNoFurther) {
  EndOfGame fromTheGame;
  // Pressed before endGame starts, so they are already waiting when the result is shown; the wait
  // must still last its full 1321 passes.
  for (char c : std::string("ABC")) fromTheGame.h.m.keyPressed(testing_support::keys::character(c));
  fromTheGame.end(1, 0, shippedLine, "         ");
  EXPECT_EQ(fromTheGame.h.m.now(), (1201 + 3 * 40) * game::resultPass);

  EndOfGame cut;
  // Scheduled beforehand because end does not return until the wait is over. The expected time
  // below is 1 s rounded up to a whole number of passes.
  cut.h.clock.schedule(ms(1000), [&] { cut.h.m.keyPressed(testing_support::keys::enter); });
  cut.end(1, 0, shippedLine, "         ");
  // The key arrives in the pass that reaches 1 s; the wait ends at the pass after it.
  EXPECT_EQ(cut.h.m.now(), (ms(1000) + game::resultPass - 1) / game::resultPass * game::resultPass);
  EXPECT_EQ(cut.h.m.readKey(), "") << "the key that ended the wait is dropped";
}

// Calls the two helpers directly, without endGame: they read option, score and name from the
// state, and 17 is padded to 017.
TEST(EndOfGame, TheNewRecordLineIsBuiltWithoutWaiting) {
  EndOfGame game;
  game.p.state.gameOption = 3;
  game.p.state.score = 17;
  game.p.state.playerName = "PAUL     ";
  EXPECT_TRUE(records::beatsRecord(game.p));
  EXPECT_EQ(records::newRecordLine(game.p),
            "017 \xAF"
            "PAUL      05\xFA"
            "03\xFA"
            "87");
  // Neither helper may move the clock or play a tone.
  EXPECT_EQ(game.h.m.now(), 0);
  EXPECT_TRUE(game.sound.entries.empty());
}

}  // namespace
