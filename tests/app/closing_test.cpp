// Closing the window at any moment keeps the records of the run and waits for nothing.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/menu_screen.h"
#include "app/program.h"
#include "support/program_run.h"

namespace {

using testing_support::ms;
using testing_support::ProgramRun;
namespace keys = testing_support::keys;

// A run whose waits after the close are counted.
class ClosingRun : public ProgramRun {
 public:
  ClosingRun() {
    installRecords(testing_support::shippedRecords());
    h.clock.onWait([this](machine::Time) {
      if (closed) ++waitsAfterClose;
    });
  }
  // The player closes the window now.
  [[noreturn]] void close() {
    closed = true;
    throw machine::CloseRequest();
  }
  // Option 5 with the name typed; `atScore` runs in the first wait in which the score field
  // shows more than 0.
  void playOptionFive(std::function<void()> atScore) {
    when([this] { return testing_support::menuShown(m.screen); },
         [this, atScore] {
           for (char c : std::string("ZOE")) m.keyPressed(keys::character(c));
           for (int i = 0; i < 4; ++i) m.keyPressed(keys::down);
           m.keyPressed(keys::enter);
           when(
               [this] {
                 return testing_support::statusRowShown(m.screen) &&
                        testing_support::bigDigitsShown(m.screen, 54) > 0;
               },
               [this, atScore] {
                 score = testing_support::bigDigitsShown(m.screen, 54);
                 atScore();
               },
               h.clock.now());
         });
  }

  bool closed = false;
  int waitsAfterClose = 0;
  int score = 0;
};

std::string threeDigits(int n) {
  std::string text = std::to_string(n);
  return std::string(3 - text.size(), '0') + text;
}

TEST(ClosingTheWindow, InTheMenuWithoutARecordWritesNothing) {
  ClosingRun run;
  run.at(ms(500), [&] { run.close(); });
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.waitsAfterClose, 0);
  EXPECT_EQ(testing_support::readFile(run.recordsPath()), testing_support::shippedRecords());
}

TEST(ClosingTheWindow, DuringAGameThatBeatsItsRecordStoresAndWritesTheRecord) {
  ClosingRun run;
  run.playOptionFive([&] { run.close(); });
  EXPECT_EQ(run.run(), 0);
  ASSERT_GT(run.score, 0);
  EXPECT_EQ(run.waitsAfterClose, 0);
  const std::string file = testing_support::readFile(run.recordsPath());
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(file.substr(93, 23), threeDigits(run.score) +
                                     " \xAFZOE       05\xFA"
                                     "03\xFA"
                                     "87");
  EXPECT_EQ(file.substr(0, 93), testing_support::shippedRecords().substr(0, 93));
}

TEST(ClosingTheWindow, DuringTheWaitAfterARecordKeepsTheStoredLine) {
  ClosingRun run;
  run.playOptionFive([&] {
    run.when([&] { return testing_support::showsText(run.m.screen, 22, 5, " BRAVO ! ZOE "); },
             [&] { run.close(); }, run.h.clock.now());
  });
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.waitsAfterClose, 0);
  const std::string line = testing_support::readFile(run.recordsPath()).substr(93, 23);
  EXPECT_GT(std::stoi(line.substr(0, 3)), 0);
  EXPECT_EQ(line.substr(3),
            " \xAFZOE       05\xFA"
            "03\xFA"
            "87");
}

TEST(ClosingTheWindow, WhileTheErrorReportWaitsEndsWithStatusOne) {
  ClosingRun run;
  std::filesystem::remove(run.recordsPath());
  run.when([&] { return testing_support::showsText(run.m.screen, 12, 1, "ERREUR !"); },
           [&] { run.close(); });
  EXPECT_EQ(run.run(), 1);
  EXPECT_EQ(run.waitsAfterClose, 0);
}

TEST(ClosingTheWindow, AFileThatCannotBeWrittenIsToldOnTheErrorStreamWithStatusOne) {
  ClosingRun run;
  run.playOptionFive([&] {
    run.m.files.injectWriteFailure(EROFS);
    run.close();
  });
  testing::internal::CaptureStderr();
  const int status = run.run();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(told.find("durlo.rec"), std::string::npos) << told;
  EXPECT_EQ(run.waitsAfterClose, 0);
  EXPECT_EQ(testing_support::readFile(run.recordsPath()), testing_support::shippedRecords());
}

// The window system lost in the middle of a wait: the process ends there, so the close is done
// where the program stands, without going back to it. A game past its record keeps it; the
// error handler's end keeps nothing; once the program has ended, its status stands.
TEST(ClosingTheWindow, WhereTheProgramStandsKeepsWhatTheCloseKeeps) {
  {
    SCOPED_TRACE("a game past its record");
    ClosingRun run;
    int status = -1;
    std::string file;
    run.playOptionFive([&] {
      status = app::closeProgramNow();
      file = testing_support::readFile(run.recordsPath());
      run.close();
    });
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(status, 0);
    ASSERT_GT(run.score, 0);
    EXPECT_EQ(file.substr(93, 3), threeDigits(run.score)) << "written before the wait ends";
    EXPECT_EQ(app::closeProgramNow(), 0) << "the program has ended";
  }
  {
    SCOPED_TRACE("the error report");
    ClosingRun run;
    std::filesystem::remove(run.recordsPath());
    int status = -1;
    run.when([&] { return testing_support::showsText(run.m.screen, 12, 1, "ERREUR !"); },
             [&] {
               status = app::closeProgramNow();
               run.close();
             });
    EXPECT_EQ(run.run(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(std::filesystem::exists(run.recordsPath()));
    EXPECT_EQ(app::closeProgramNow(), 1);
  }
}

}  // namespace
