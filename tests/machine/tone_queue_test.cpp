/*
 * Checks when tones start and when the calls that play them return, using a virtual clock so that
 * the times can be compared exactly. Each test feeds a ToneQueue, whose sink records the entries
 * and silences it is told of, and then compares these with the clock and the queue's own counters.
 * Expected times are sums of entry lengths in soundUnit, 32 of which make one clockTick. The last
 * tests cover the conversion from ticks to units, which needs no queue.
 */
#include "machine/tone_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hosts/virtual_clock.h"
#include "machine/failure.h"
#include "support/recording_sink.h"

namespace {

using machine::clockTick;
using machine::soundUnit;
using machine::Time;
using machine::ToneEntry;

// A queue in its initial foreground mode, with time at 0; tests that want background play must
// switch first.
class ToneQueueTest : public testing::Test {
 protected:
  ToneQueueTest() {
    tones.addSink(&sink);
    clock.onWait([this](Time) { ++waits; });
  }
  // Plays one entry and tells when the call returned.
  Time play(int frequency, int units) {
    tones.play(frequency, units);
    return clock.now();
  }

  // Must stay above tones, which is constructed from it, since members are initialised in the
  // order of declaration.
  hosts::VirtualClock clock;
  machine::ToneQueue tones{clock};
  testing_support::RecordingSink sink;
  int waits = 0;
};

// A foreground call returns when its own tone starts, not when it ends: the first returns at 0,
// the second after the 32 units of the first.
TEST_F(ToneQueueTest, ForegroundCallsReturnOneToneApart) {
  EXPECT_EQ(play(80, 32), 0);
  EXPECT_EQ(play(80, 32), clockTick);
  EXPECT_EQ(sink.entries, (std::vector<ToneEntry>{{0, 80, 32, true}, {clockTick, 80, 32, true}}));
}

// Starts are rounded up to a whole soundUnit. From time 100 that is unit 1, so four units end at
// 5, and one instant past 5 gives 6.
TEST_F(ToneQueueTest, ForegroundStartsOnTheNextPlayerStep) {
  clock.waitUntil(100);
  EXPECT_EQ(play(440, 4), soundUnit);
  clock.waitUntil(5 * soundUnit + 1);  // the tone ended at 5 units
  EXPECT_EQ(play(440, 4), 6 * soundUnit);
  EXPECT_EQ(sink.entries.back().start, 6 * soundUnit);
}

// Each pair lasts 6 + 32 = 38 units, so 31 pairs end at 31 * 38. The 62 entries stay below the
// queue's limit, hence no wait.
TEST_F(ToneQueueTest, BackgroundCallsReturnAtOnceAndSoundBackToBack) {
  tones.setForeground(false);
  for (int i = 0; i < 31; ++i) {
    tones.play(37, 6);
    tones.play(300, 32);
  }
  EXPECT_EQ(clock.now(), 0);
  EXPECT_EQ(waits, 0);
  ASSERT_EQ(sink.entries.size(), 62u);
  Time expected = 0;
  for (const ToneEntry& entry : sink.entries) {
    EXPECT_EQ(entry.start, expected);
    EXPECT_FALSE(entry.foreground);
    expected += entry.units * soundUnit;
  }
  EXPECT_EQ(tones.endOfTimeline(), 31 * 38 * soundUnit);
}

// The queue holds 256 entries. The next call waits until the first one ends at 10 units, which
// frees one place, and its tone follows the other 256 at 256 * 10 = 2560 units.
TEST_F(ToneQueueTest, TheCallAfterAFullQueueWaitsForTheOldestEntry) {
  tones.setForeground(false);
  for (int i = 0; i < 256; ++i) tones.play(100 + i, 10);
  EXPECT_EQ(clock.now(), 0);
  EXPECT_EQ(tones.queued(), 256u);
  tones.play(999, 10);
  EXPECT_EQ(clock.now(), 10 * soundUnit);
  EXPECT_EQ(sink.entries.back(), (ToneEntry{2560 * soundUnit, 999, 10, false}));
  EXPECT_EQ(tones.queued(), 256u);
}

// An entry of frequency 0 takes its time like a tone, so the foreground call returns after 32 + 8
// = 40 units.
TEST_F(ToneQueueTest, ForegroundWaitsForEverythingQueuedInBackground) {
  tones.setForeground(false);
  tones.play(300, 32);
  tones.play(0, 8);
  tones.setForeground(true);
  EXPECT_EQ(play(800, 128), 40 * soundUnit);
  EXPECT_TRUE(sink.entries.back().foreground);
}

// The start is rounded up from 10 units and 7 to 11 units, yet the background call leaves the
// clock where it was.
TEST_F(ToneQueueTest, BackgroundAfterSilenceStartsOnTheNextStep) {
  tones.setForeground(false);
  clock.waitUntil(10 * soundUnit + 7);
  tones.play(50, 6);
  EXPECT_EQ(clock.now(), 10 * soundUnit + 7);
  EXPECT_EQ(sink.entries.back().start, 11 * soundUnit);
}

// An entry is gone at the very instant it ends: at one tick two of the three are left. The end of
// the timeline stays in place after the queue has drained.
TEST_F(ToneQueueTest, ForgetsEntriesOnceTheyHaveSounded) {
  tones.setForeground(false);
  for (int i = 0; i < 3; ++i) tones.play(80, 32);
  EXPECT_EQ(tones.queued(), 3u);
  clock.waitUntil(clockTick);
  EXPECT_EQ(tones.queued(), 2u);
  clock.waitUntil(3 * clockTick);
  EXPECT_EQ(tones.queued(), 0u);
  EXPECT_EQ(tones.endOfTimeline(), 3 * clockTick);
}

// The stop falls inside the second entry and pulls the end of the timeline back to that instant.
// The next tone therefore starts at the following step and not after the five dropped entries.
TEST_F(ToneQueueTest, StopSilencesAtOnceAndDropsTheQueue) {
  tones.setForeground(false);
  for (int i = 0; i < 5; ++i) tones.play(80, 32);
  clock.waitUntil(clockTick + 100);
  tones.stop();
  EXPECT_EQ(sink.silences, std::vector<Time>{clockTick + 100});
  EXPECT_EQ(tones.queued(), 0u);
  EXPECT_EQ(tones.endOfTimeline(), clockTick + 100);
  tones.play(80, 32);
  EXPECT_EQ(sink.entries.back().start, clockTick + soundUnit);
}

// The break empties the queue: a foreground call that was waiting for earlier entries has
// nothing left to wait for, and its entry starts at the sound player's first step after it.
TEST(ToneQueueBreak, ABreakDuringAForegroundWaitStartsTheEntryAtTheBreak) {
  struct Case {
    Time breakAt;
    Time start;  // of the foreground entry
  };
  // The ten entries would last until tick 10, and every break comes earlier. A break between two
  // steps is rounded up to the next one, while a break exactly on a step starts the entry at that
  // same instant.
  const Case cases[] = {
      {2 * clockTick + 5, 2 * clockTick + soundUnit},
      {2 * clockTick, 2 * clockTick},
      {soundUnit - 1, soundUnit},
      {9 * clockTick + 17 * soundUnit, 9 * clockTick + 17 * soundUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakAt);
    hosts::VirtualClock clock;
    machine::ToneQueue tones{clock};
    testing_support::RecordingSink sink;
    tones.addSink(&sink);
    tones.setForeground(false);
    for (int i = 0; i < 10; ++i) tones.play(80, 32);
    // Scheduled before the foreground call, because that call blocks and the break has to happen
    // while it moves the clock.
    clock.schedule(c.breakAt, [&] { tones.stop(); });
    tones.setForeground(true);
    tones.play(440, 32);
    EXPECT_EQ(clock.now(), c.start);
    EXPECT_EQ(sink.silences, std::vector<Time>{c.breakAt});
    EXPECT_EQ(sink.entries.back(), (ToneEntry{c.start, 440, 32, true}));
    EXPECT_EQ(tones.queued(), 1u);
    EXPECT_EQ(tones.endOfTimeline(), c.start + clockTick);
  }
}

TEST_F(ToneQueueTest, WithoutABreakTheForegroundEntryStartsAtTheEndOfTheQueue) {
  tones.setForeground(false);
  for (int i = 0; i < 10; ++i) tones.play(80, 32);
  tones.setForeground(true);
  EXPECT_EQ(play(440, 32), 10 * clockTick);
  EXPECT_EQ(sink.entries.back(), (ToneEntry{10 * clockTick, 440, 32, true}));
}

TEST_F(ToneQueueTest, AnEntryOfNoLengthIsNothing) {
  EXPECT_EQ(play(80, 0), 0);
  EXPECT_TRUE(sink.entries.empty());
}

struct Conversion {
  double ticks;
  int units;
};

class TicksToUnits : public testing::TestWithParam<Conversion> {};

TEST_P(TicksToUnits, MultipliesBy32RoundingHalvesAwayFromZero) {
  EXPECT_EQ(machine::ticksToUnits(GetParam().ticks), GetParam().units);
}

// 1/64 gives 0.5 and becomes 1, 0.0156 gives 0.4992 and becomes 0. 2047.984375 gives 65535.5,
// which would round to 65536, so it is held at 65535 like the larger values and infinity.
INSTANTIATE_TEST_SUITE_P(
    Durations, TicksToUnits,
    testing::Values(Conversion{0.2, 6}, Conversion{1, 32}, Conversion{8, 256}, Conversion{4, 128},
                    Conversion{0, 0}, Conversion{1.0 / 64, 1}, Conversion{0.0156, 0},
                    Conversion{3.0 / 64, 2}, Conversion{2047.96875, 65535},
                    Conversion{2047.984375, 65535}, Conversion{1e9, 65535},
                    Conversion{std::numeric_limits<double>::infinity(), 65535}));

TEST(TicksToUnitsBadDuration, NegativeOrUndefinedIsError5) {
  // NaN needs its own case because it compares false with everything, so a plain test for below
  // zero would let it through.
  for (const double ticks : {-0.2, -1.0, std::nan("")}) {
    try {
      machine::ticksToUnits(ticks);
      ADD_FAILURE() << ticks << " ticks accepted";
    } catch (const machine::Failure& failure) {
      EXPECT_EQ(failure.number(), 5);
    }
  }
}

}  // namespace
