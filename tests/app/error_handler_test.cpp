// The error handler: its report for each failure, the wait for a key, the end with status 1.
#include "app/error_handler.h"

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/recording_sink.h"
#include "support/screen_reading.h"

namespace {

using testing_support::ms;

// Runs the handler for failure `number` with a key pressed at 1.5 s; the exit status.
struct Report {
  // The scheduled key and the tone sink both point into this object, so a Report must stay where
  // it was built. The body runs after all members exist, which lets it use h and sound although
  // they are declared below.
  explicit Report(int failure) : number(failure) {
    h.m.setGraphicsMode();
    h.m.tones.addSink(&sound);
    h.clock.schedule(ms(1500), [this] { h.m.keyPressed(testing_support::keys::character('x')); });
  }
  // The handler leaves by throwing ProgramEnd, so a normal return is itself a failure and gives
  // -1, which no test expects.
  int run() {
    try {
      app::handleError(p, machine::Failure(number));
    } catch (const machine::ProgramEnd& end) {
      return end.status();
    }
    ADD_FAILURE() << "the handler returned";
    return -1;
  }
  int number;
  // Declared before p, which is initialised from h.m.
  testing_support::HeadlessMachine h;
  game::Program p{h.m, {}, &assets::spriteSet()};
  testing_support::RecordingSink sound;
};

TEST(ErrorHandler, ReportsTheFailureWaitsForAKeyAndEndsWithStatusOne) {
  struct Case {
    int number;
    std::string secondLine;
  };
  // Only 53, 70 and 71 have a line of their own; for the other numbers row 13 must stay blank.
  const std::vector<Case> cases{
      {53, "Fichier DURLO.REC absent"},
      {70, "Fichier DURLO.REC inaccessible"},
      {71, "Fichier DURLO.REC inaccessible"},
      {61, ""},
      {67, ""},
      {72, ""},
      {5, ""},
      {6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.number);
    Report report(c.number);
    EXPECT_EQ(report.run(), 1);
    const machine::Screen& screen = report.h.m.screen;
    EXPECT_TRUE(testing_support::showsText(screen, 12, 1, "ERREUR !" + std::string(32, ' ')));
    // Padded to the full 40 columns, so stray text after the message fails too: 24 characters and
    // 16 blanks for 53, 40 blanks for an empty line.
    EXPECT_TRUE(testing_support::showsText(
        screen, 13, 1, c.secondLine + std::string(40 - c.secondLine.size(), ' ')));
    EXPECT_GE(report.h.m.now(), ms(1500)) << "the report stays until a key";
    // The key comes at 1500 ms, and the 100 ms of slack leaves room for the handler to notice it
    // between polls.
    EXPECT_LT(report.h.m.now(), ms(1600));
    EXPECT_EQ(report.h.m.readKey(), "") << "the key is taken";
    EXPECT_TRUE(testing_support::showsText(screen, 24, 31, "        ")) << "no clock";
    ASSERT_FALSE(report.sound.entries.empty());
    EXPECT_EQ(report.sound.entries.front().frequency, 800);
    EXPECT_EQ(report.sound.entries.front().start, 0) << "the beep comes first";
  }
}

TEST(ErrorHandler, PrintsOverTheScreenWithoutClearingIt) {
  Report report(70);
  // Colour 1 over the whole screen makes any cleared cell show up as another colour.
  report.h.m.fillBox(0, 0, 319, 199, 1);
  EXPECT_EQ(report.run(), 1);
  EXPECT_TRUE(testing_support::showsText(report.h.m.screen, 12, 1, "ERREUR !"));
  // Row 12 covers y 88 to 95 and its eight characters end at x 63, so this pixel lies in the row
  // but beyond the text; the next one lies well below both lines.
  EXPECT_EQ(report.h.m.screen.pixelColour(100, 95), 1) << "row 12 right of the text stays";
  EXPECT_EQ(report.h.m.screen.pixelColour(5, 150), 1);
}

TEST(ErrorHandler, ClosingTheWindowDuringTheWaitEndsWithStatusOne) {
  Report report(53);
  // The exception comes out of the handler's own wait, a second before the key is due, so a time
  // under 1500 ms shows that the close ended the wait.
  report.h.clock.schedule(ms(500), [] { throw machine::CloseRequest(); });
  EXPECT_EQ(report.run(), 1);
  EXPECT_LT(report.h.m.now(), ms(1500));
}

}  // namespace
