/*
 * Plays tones into a queue on a virtual clock and compares the text the sound log makes of them.
 * The log listens to the queue as a sink and passes finished lines to a callback, which gathers
 * them in a string. A line gives start, frequency, length and mode, with times in sound units. An
 * entry is logged only if it had started, so the tests move the clock, stop the queue or end the
 * log at chosen moments, and `finish` comes last to settle what is still open.
 */
#include "app/sound_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hosts/virtual_clock.h"
#include "machine/tone_queue.h"

namespace {

using machine::clockTick;
using machine::soundUnit;

class SoundLogTest : public testing::Test {
 protected:
  // The queue keeps a pointer to the log, and the log's callback writes to `out`. `clock` and
  // `out` are declared before their users so that they are built first and destroyed last.
  SoundLogTest() { tones.addSink(&log); }
  hosts::VirtualClock clock;
  machine::ToneQueue tones{clock};
  std::string out;
  app::SoundLog log{[this](std::string_view line) { out += line; }};
};

TEST_F(SoundLogTest, WritesEachEntryThatStartedInUnitsAndMode) {
  tones.play(80, 32);
  tones.play(160, 32);
  tones.setForeground(false);
  tones.play(0, 6);
  tones.play(300, 32);
  log.finish(200 * soundUnit);
  EXPECT_EQ(out, "0 80 32 fg\n32 160 32 fg\n64 0 6 bg\n70 300 32 bg\n");
}

TEST_F(SoundLogTest, LeavesOutWhatASilenceCancelledBeforeItStarted) {
  tones.setForeground(false);
  for (int i = 1; i <= 4; ++i) tones.play(100 * i, 32);
  clock.waitUntil(clockTick + 1);  // the second entry has just started
  tones.stop();
  tones.play(50, 6);
  // The last tone has sounded for 3 of its 6 units at this point, yet it is logged at full length:
  // only a stop shortens an entry.
  log.finish(clock.now() + 3 * soundUnit);
  EXPECT_EQ(out, "0 100 32 bg\n32 200 1 bg\n33 50 6 bg\n");
}

// The entry sounding at a break is logged with the player steps it had begun.
TEST(SoundLogBreak, AnEntryCutByABreakShowsTheLengthItSounded) {
  struct Case {
    machine::Time breakAt;
    const char* log;
  };
  // The second entry starts at one clock tick, which is 32 units. Its logged length is the time
  // sounded, rounded up to whole units: 10 units and a little more give 11, and one step short of
  // the end gives 32.
  const Case cases[] = {
      {clockTick + 1, "0 80 32 fg\n32 160 1 fg\n"},
      {clockTick + soundUnit, "0 80 32 fg\n32 160 1 fg\n"},
      {clockTick + 10 * soundUnit + 7, "0 80 32 fg\n32 160 11 fg\n"},
      {2 * clockTick - 1, "0 80 32 fg\n32 160 32 fg\n"},
      {2 * clockTick, "0 80 32 fg\n32 160 32 fg\n"},
      {clockTick, "0 80 32 fg\n"},  // the second had not begun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakAt);
    hosts::VirtualClock clock;
    machine::ToneQueue tones{clock};
    std::string out;
    app::SoundLog log{[&out](std::string_view line) { out += line; }};
    tones.addSink(&log);
    tones.play(80, 32);
    tones.play(160, 32);
    clock.waitUntil(c.breakAt);
    tones.stop();
    log.finish(3 * clockTick);
    EXPECT_EQ(out, c.log);
  }
}

TEST_F(SoundLogTest, TheEndOfTheProgramDropsWhatHadNotStarted) {
  tones.setForeground(false);
  tones.play(80, 32);
  tones.play(90, 32);
  log.finish(clockTick);  // the second would start just now
  EXPECT_EQ(out, "0 80 32 bg\n");
}

TEST_F(SoundLogTest, WritesAsTheGameGoesOnRatherThanHoldingEveryEntry) {
  tones.setForeground(false);
  for (int i = 0; i < 300; ++i) tones.play(100, 1);
  // The queue is never longer than 256 entries, so the first 44 have certainly sounded.
  std::istringstream lines(out);
  // `finish` is not called, so these lines were written while the tones were still being queued.
  int written = 0;
  for (std::string line; std::getline(lines, line);) ++written;
  EXPECT_EQ(written, 300 - 256);
}

}  // namespace
