/*
 * Drives a machine's sound and looks at two results: what is still queued in it, and what an
 * attached sink has recorded. The fixture adds the sink before a test body runs, so tones played
 * there are seen from the first one on.
 */
#include <gtest/gtest.h>

#include "machine/failure.h"
#include "support/recording_sink.h"
#include "support/test_support.h"

namespace {

using machine::ToneEntry;

class PlayToneTest : public testing::Test {
 protected:
  PlayToneTest() { h.m.tones.addSink(&sink); }
  testing_support::HeadlessMachine h;
  testing_support::RecordingSink sink;
};

TEST_F(PlayToneTest, BelowThirtySevenHertzIsError5AndSoundsNothing) {
  try {
    h.m.playTone(36, 1);
    ADD_FAILURE() << "36 Hz accepted";
  } catch (const machine::Failure& failure) {
    EXPECT_EQ(failure.number(), 5);
  }
  EXPECT_TRUE(sink.entries.empty());
  h.m.playTone(37, 0.2);
  EXPECT_EQ(sink.entries, (std::vector<ToneEntry>{{0, 37, 6, true}}));
}

TEST_F(PlayToneTest, ADurationOfZeroSilencesAndEmptiesTheQueue) {
  h.m.playMusic("MB");
  for (int i = 0; i < 5; ++i) h.m.playTone(300, 1);
  h.m.waitUntil(h.m.now() + 100);
  h.m.playTone(300, 0);
  EXPECT_EQ(h.m.tones.queued(), 0u);
  // The silence at 100 shows that the clock still stood at 0 after the five tones: with MB they
  // queue up and the calls do not wait.
  EXPECT_EQ(sink.silences, std::vector<machine::Time>{100});
  EXPECT_EQ(sink.entries.size(), 5u);
}

TEST_F(PlayToneTest, TheBreakKeySilencesTheMachinesSound) {
  h.m.playMusic("MBL64CDEFGAB");
  h.m.keyPressed(machine::breakKey);
  EXPECT_EQ(h.m.tones.queued(), 0u);
  EXPECT_EQ(h.m.readKey(), "\x03");
}

TEST_F(PlayToneTest, TheEndOfTheProgramSilencesAndSavesNothing) {
  testing_support::writeFile(h.dir.path() / "durlo.rec", "old");
  h.m.playMusic("MBL64CDEFGAB");
  h.m.openForWriting("durlo.rec");
  h.m.writeText("new");
  // endProgram leaves by throwing, and the text written before it must not replace the old file.
  EXPECT_THROW(h.m.endProgram(0), machine::ProgramEnd);
  EXPECT_EQ(h.m.tones.queued(), 0u);
  EXPECT_EQ(testing_support::readFile(h.dir.path() / "durlo.rec"), "old");
}

}  // namespace
