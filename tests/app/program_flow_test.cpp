// Whole runs of the program: start-up, games and the menu in turn, the quit entry, failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "app/menu_screen.h"
#include "hosts/png/picture_file.h"
#include "machine/random.h"
#include "support/program_run.h"
#include "support/recording_sink.h"

namespace {

using machine::Screen;
using testing_support::ms;
using testing_support::ProgramRun;
namespace keys = testing_support::keys;

// Expected at row 22, column 2 in runs that save a record, and expected to be absent when no game
// has beaten one.
constexpr const char* saveMessage = "J'enregistre les records...";

// The shipped file's record line of each option.
std::string shippedLine(int option) {
  // Byte 0 is the speed byte and the five lines of 23 bytes follow it, so option 1 starts at byte
  // 1 and option 5 at 1 + 23 * 4 = 93, ending just before byte 116.
  return testing_support::shippedRecords().substr(static_cast<std::size_t>(1 + 23 * (option - 1)),
                                                  23);
}

// A run that plays option 5 once (the snake goes straight on into the frame, scoring on the
// way), comes back to the menu and then does `next` there; `recordSet` tells whether the game
// beat the record.
void playOptionFiveThen(ProgramRun& run, bool& recordSet, std::function<void()> next) {
  // The steps are callbacks set up before run() is called. `run` and `recordSet` are held by
  // reference and must outlive the run, while `next` is copied because this function returns long
  // before it is needed.
  testing_support::whenMenuIsShown(run, [&run, &recordSet, next] {
    // The pointer starts on option 1, so four steps down reach option 5. It is still there when
    // `next` runs, and the key counts in the callers rely on that.
    for (int i = 0; i < 4; ++i) run.m.keyPressed(keys::down);
    run.m.keyPressed(keys::enter);
    // If this text does not appear, recordSet stays false. Callers assert it after the run, since
    // without a record their checks on saving would prove nothing.
    run.when([&run] { return testing_support::showsText(run.m.screen, 22, 5, " BRAVO ! "); },
             [&recordSet] { recordSet = true; }, run.h.clock.now());
    testing_support::whenMenuIsBack(run, next);
  });
}

// Enter starts the selected option; Right in the first tick runs the snake, which starts
// leftwards, into itself: a game of no points.
void playALostGameThen(ProgramRun& run, std::function<void()> next) {
  // The menu must be taking keys when this is called, with the pointer on the wanted option.
  // `press` takes a program time rather than a delay, hence the present time plus 300 ms.
  run.m.keyPressed(keys::enter);
  run.press(run.h.clock.now() + ms(300), keys::right);
  testing_support::whenMenuIsBack(run, std::move(next));
}

TEST(ProgramFlow, AfterAGameTheMenuComesBackOnTheOptionPlayedWithTheNameUsed) {
  ProgramRun run;
  run.installRecords(testing_support::shippedRecords());
  Screen menuAgain;
  machine::Time waitCutAt = 0, menuBackAt = 0;
  testing_support::whenMenuIsShown(run, [&] {
    // The letters go into the name and the two steps down move the pointer to option 3, where it
    // must still be after the game.
    for (char c : std::string("PAUL")) run.m.keyPressed(keys::character(c));
    run.m.keyPressed(keys::down);
    run.m.keyPressed(keys::down);
    playALostGameThen(run, [&] {
      menuAgain = run.m.screen;
      menuBackAt = run.h.clock.now();
      // Thrown from inside the callback, this ends the run at the menu without passing through the
      // quit entry, and run() still returns 0.
      throw machine::CloseRequest();
    });
    // Two keys during the wait on the result: the first ends the wait, neither reaches the
    // name.
    run.when([&] { return testing_support::showsText(run.m.screen, 22, 5, " PERDU ! PAUL "); },
             [&] {
               // The keys come a full second after the result appears, and the menu must follow
               // within 50 ms of them, so its return can be put down to the key.
               run.at(run.h.clock.now() + ms(1000), [&] {
                 run.m.keyPressed(keys::character('X'));
                 run.m.keyPressed(keys::character('Y'));
                 waitCutAt = run.h.clock.now();
               });
             },
             run.h.clock.now());
  });
  EXPECT_EQ(run.run(), 0);

  std::array<std::string, 5> lines;
  for (int option = 1; option <= 5; ++option) lines[option - 1] = shippedLine(option);
  // The name is padded to nine characters. An X or Y that had got through would show up in this
  // comparison.
  EXPECT_TRUE(
      testing_support::showsMenuRows(menuAgain, testing_support::menuRows(lines, "PAUL     ")));
  EXPECT_EQ(testing_support::pointerEntry(menuAgain), 3);
  EXPECT_EQ(testing_support::cursorPlace(menuAgain), 1);
  ASSERT_GT(waitCutAt, 0);
  EXPECT_LT(menuBackAt - waitCutAt, ms(50)) << "the key ended the wait on the result";
  EXPECT_TRUE(testing_support::bracketsDrawn(menuAgain));
  EXPECT_TRUE(testing_support::statusRowShown(menuAgain)) << "the game stays under the menu";
  EXPECT_EQ(testing_support::readFile(run.recordsPath()), testing_support::shippedRecords());
  hosts::png::writePng(testing_support::outputPath("menu_over_finished_game.png"), menuAgain);
}

TEST(ProgramFlow, QuittingWithoutARecordLeavesTheFileByteForByte) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(1987);
  std::string noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  // The sizes are 128, 300, 50 and 0 bytes: the shipped length, then longer, shorter and empty.
  const std::vector<std::string> files{testing_support::shippedRecords(), noise,
                                       noise.substr(0, 50), ""};
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::Message() << "a file of " << file.size() << " bytes");
    ProgramRun run;
    run.installRecords(file);
    // Up from the first entry wraps round to the quit entry, so no game is played.
    run.press(ms(100), keys::up);
    run.press(ms(150), keys::enter);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(testing_support::readFile(run.recordsPath()), file);
    EXPECT_FALSE(testing_support::showsText(run.m.screen, 22, 2, saveMessage));
    EXPECT_EQ(run.m.screen.pixelColour(0, 0), 1) << "the frames are drawn before the end";
  }
}

TEST(ProgramFlow, ARecordOfOneGameIsWrittenAtTheQuitEntryAfterAGameWithoutOne) {
  ProgramRun run;
  run.installRecords(testing_support::shippedRecords());
  bool recordSet = false;
  // A losing game on the same option comes between the record and the quit, so the record has to
  // survive it in memory. One step down from option 5 is the quit entry.
  playOptionFiveThen(run, recordSet, [&] {
    playALostGameThen(run, [&] {  // option 5 again
      run.m.keyPressed(keys::down);
      run.m.keyPressed(keys::enter);
    });
  });
  EXPECT_EQ(run.run(), 0);
  ASSERT_TRUE(recordSet) << "the first game of option 5 scored nothing";

  const std::string file = testing_support::readFile(run.recordsPath());
  const std::string shipped = testing_support::shippedRecords();
  // The checks below cut the file at fixed offsets, and substr throws when a start lies past the
  // end, so a wrong size stops the test here.
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(file.substr(0, 93), shipped.substr(0, 93)) << "speed byte and options 1 to 4";
  EXPECT_EQ(file.substr(116), shipped.substr(116));
  const std::string line5 = file.substr(93, 23);
  EXPECT_GT(std::stoi(line5.substr(0, 3)), 0);
  // After the three characters of the score come 20 bytes. The literal is split after each \xFA
  // because a hex escape takes in all the hex digits that follow it: "\xFA03" would be read as a
  // single escape.
  EXPECT_EQ(line5.substr(3),
            " \xAF          05\xFA"
            "03\xFA"
            "87");
  EXPECT_TRUE(testing_support::showsText(run.m.screen, 22, 2, saveMessage));
}

// A write-protected disk names the file; any other failure (a disk fault) shows "ERREUR !"
// alone. Either way the old file stays.
TEST(ProgramFlow, ASaveThatFailsIsReportedAndKeepsTheOldFile) {
  struct Case {
    int osError;
    // Only labels the case in a failure message.
    int number;
    const char* secondLine;  // none: no line about the file
  };
  for (const Case& c :
       {Case{EROFS, 70, "Fichier DURLO.REC inaccessible"}, Case{EIO, 72, nullptr}}) {
    SCOPED_TRACE(c.number);
    ProgramRun run;
    run.installRecords(testing_support::shippedRecords());
    bool recordSet = false;
    playOptionFiveThen(run, recordSet, [&] {
      // The failure is set up once the game is over, so it meets the save made at the quit entry.
      run.m.files.injectWriteFailure(c.osError);
      run.m.keyPressed(keys::down);
      run.m.keyPressed(keys::enter);
      // The error report waits for a key, so one is pressed a second after it appears to let the
      // program end.
      run.when([&] { return testing_support::showsText(run.m.screen, 12, 1, "ERREUR !"); },
               [&] { run.press(run.h.clock.now() + ms(1000), keys::character(' ')); },
               run.h.clock.now());
    });
    EXPECT_EQ(run.run(), 1);
    ASSERT_TRUE(recordSet);
    EXPECT_EQ(testing_support::readFile(run.recordsPath()), testing_support::shippedRecords());
    EXPECT_TRUE(testing_support::showsText(run.m.screen, 22, 2, saveMessage));
    EXPECT_TRUE(testing_support::showsText(run.m.screen, 12, 1, "ERREUR !"));
    // With a second line, its full text must be there; without one, the search is for "Fichier"
    // and must find nothing.
    EXPECT_EQ(
        testing_support::showsText(run.m.screen, 13, 1, c.secondLine ? c.secondLine : "Fichier"),
        c.secondLine != nullptr);
  }
}

TEST(ProgramFlow, WithoutAReadableRecordsFileTheProgramReportsItAndEnds) {
  struct Case {
    const char* what;
    bool directory;
    const char* secondLine;
  };
  // "absent" is padded with six blanks to the length of "inaccessible", so the check also covers
  // the cells after the word.
  for (const Case& c : {Case{"no file", false, "Fichier DURLO.REC absent      "},
                        Case{"a directory of that name", true, "Fichier DURLO.REC inaccessible"}}) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    if (c.directory) std::filesystem::create_directory(run.recordsPath());
    testing_support::RecordingSink sound;
    run.m.tones.addSink(&sound);
    run.press(ms(3000), keys::enter);
    EXPECT_EQ(run.run(), 1);
    EXPECT_GE(run.m.now(), ms(3000)) << "the report waits for a key";
    // Eight characters and 32 blanks make 40, the full width of the row, so nothing else may stand
    // beside the message.
    EXPECT_TRUE(testing_support::showsText(run.m.screen, 12, 1, "ERREUR !" + std::string(32, ' ')));
    EXPECT_TRUE(testing_support::showsText(run.m.screen, 13, 1, c.secondLine));
    // Pixel rows 0 to 87 are text rows 1 to 11, all those above the report on row 12.
    for (int y = 0; y < 88; ++y) {
      for (int x = 0; x < Screen::width; ++x) {
        ASSERT_EQ(run.m.screen.pixelColour(x, y), 0) << "no title: (" << x << ", " << y << ")";
      }
    }
    ASSERT_FALSE(sound.entries.empty());
    EXPECT_EQ(sound.entries.front().frequency, 800);
    EXPECT_EQ(sound.entries.front().units, 128);
    // In the directory case the folder already holds the directory made above, so emptiness is
    // checked only when there was no file.
    EXPECT_TRUE(c.directory || std::filesystem::is_empty(run.h.dir.path())) << "nothing is written";
  }
}

// A hand-edited line whose number is beyond a floating-point value is a record no game beats:
// its game is played, and a record set earlier in the run is still saved.
TEST(ProgramFlow, ALineBeyondADoubleIsPlayedAsTheHighestRecord) {
  std::string file = testing_support::shippedRecords();
  // Overwrites the first six bytes of option 1's line in place, so the file keeps its length. A
  // double ends near 1.8E308, far below 9E9999.
  file.replace(1, 6, "9E9999");
  ProgramRun run;
  run.installRecords(file);
  bool recordSet = false;
  bool optionOnePlayed = false;
  playOptionFiveThen(run, recordSet, [&] {
    // Four steps up lead from option 5 back to option 1; later, five steps down lead from there
    // past option 5 to the quit entry.
    for (int i = 0; i < 4; ++i) run.m.keyPressed(keys::up);
    playALostGameThen(run, [&] {
      optionOnePlayed = true;
      for (int i = 0; i < 5; ++i) run.m.keyPressed(keys::down);
      run.m.keyPressed(keys::enter);
    });
  });
  EXPECT_EQ(run.run(), 0);
  ASSERT_TRUE(recordSet);
  EXPECT_TRUE(optionOnePlayed);
  const std::string saved = testing_support::readFile(run.recordsPath());
  EXPECT_EQ(saved.substr(0, 93), file.substr(0, 93)) << "the damaged line is kept as it was";
  EXPECT_NE(saved.substr(93, 23), file.substr(93, 23)) << "option 5's new record is saved";
}

TEST(ProgramFlow, TheRandomSequenceFollowsTheSecondsOfTheStartingTime) {
  const auto firstDraws = [](machine::LocalTime start) {
    ProgramRun run(start);
    run.installRecords(testing_support::shippedRecords());
    std::array<double, 3> draws{};
    // The draws are taken at the menu, before any game. They can match the first three of a fresh
    // generator only if start-up has drawn nothing after seeding.
    run.at(ms(100), [&] {
      for (double& d : draws) d = run.m.randomUnit();
    });
    run.closeAt(ms(200));
    EXPECT_EQ(run.run(), 0);
    return draws;
  };
  machine::Random seeded;
  seeded.seed(7);
  // Braced initialisers are evaluated from left to right, so these are the first, second and third
  // draws in order.
  const std::array<double, 3> expected{seeded.unit(), seeded.unit(), seeded.unit()};
  EXPECT_EQ(firstDraws({1987, 3, 5, 13, 5, 7, 0}), expected);
  EXPECT_EQ(firstDraws({2024, 11, 30, 9, 41, 7, 0}), expected);
  EXPECT_NE(firstDraws({1987, 3, 5, 13, 5, 8, 0}), expected);
}

}  // namespace
