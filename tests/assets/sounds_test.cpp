/*
 * Checks the game's sounds by the entries they put in the tone queue and by how long each call
 * holds up the program. A recording sink collects start, frequency, length and mode of each entry,
 * while the virtual machine's clock shows the delay. Foreground entries make the caller wait until
 * they start; background entries are queued without delay while there is room. The start tune
 * leaves the machine in background mode, so most tests play it first to hear the later sounds as
 * they come in a game.
 */
#include "assets/sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/recording_sink.h"
#include "support/test_support.h"

namespace {

using machine::clockTick;
using machine::soundUnit;
using machine::Time;
using machine::ToneEntry;

// Sound units of program time.
constexpr Time units(Time n) {
  return n * soundUnit;
}

class SoundsTest : public testing::Test {
 protected:
  SoundsTest() { h.m.tones.addSink(&sink); }
  machine::Machine& m() { return h.m; }
  // Refers to the live list, so clearing `sink.entries` in a test makes the indices start again
  // from the next sound.
  const std::vector<ToneEntry>& entries() const { return sink.entries; }

  testing_support::HeadlessMachine h;
  testing_support::RecordingSink sink;
};

TEST_F(SoundsTest, StartTuneHoldsTheGameUntilItsLastSilenceStarts) {
  assets::playStartTune(m());
  ASSERT_EQ(entries().size(), 14u);
  const int frequencies[] = {523, 523, 587, 784, 659, 784, 523};
  const int tones[] = {102, 205, 102, 102, 102, 102, 205};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(entries()[2 * i].frequency, frequencies[i]) << "note " << i;
    EXPECT_EQ(entries()[2 * i].units, tones[i]) << "note " << i;
    EXPECT_EQ(entries()[2 * i + 1].frequency, 0) << "note " << i;
    EXPECT_EQ(entries()[2 * i + 1].units, tones[i] == 102 ? 34 : 68) << "note " << i;
  }
  // The tones add up to 920 units and the silences to 306, 1226 in all. The call returns when the
  // last silence of 68 starts, at 1226 - 68 = 1158.
  EXPECT_EQ(m().now() - entries().front().start, units(1158));
  EXPECT_EQ(m().tones.endOfTimeline(), entries().front().start + units(1226));
  const machine::MusicSettings& left = m().music.settings();
  EXPECT_EQ(left.tempo, 255);
  EXPECT_EQ(left.articulation, machine::Articulation::staccato);
  EXPECT_EQ(left.octave, 3);
  EXPECT_EQ(left.length, 64);
  EXPECT_FALSE(m().tones.foreground());
}

TEST_F(SoundsTest, AfterTheStartTuneTheEatingToneDoesNotDelayTheGame) {
  assets::playStartTune(m());
  const Time before = m().now();
  assets::playEatingTone(m());
  EXPECT_EQ(m().now(), before);
  // The tune's last silence still has 68 units to run, so the tone is queued behind it while the
  // clock stays put.
  EXPECT_EQ(entries().back(), (ToneEntry{before + units(68), 80, 32, false}));
}

TEST_F(SoundsTest, RecordFanfareRisesThroughFiveOctavesAndStallsThePlay862Units) {
  assets::playStartTune(m());
  // Lets the last silence run out, so that the fanfare starts on an idle queue and its times count
  // from `start`.
  m().waitUntil(m().now() + units(68));  // the tune has ended
  sink.entries.clear();
  const Time start = m().now();
  assets::playRecordFanfare(m());
  ASSERT_EQ(entries().size(), 240u);
  EXPECT_EQ(entries().front().start, start);
  // Even scales are in the foreground, and the last of them, scale 8, starts at 768. Its final
  // silence starts at 768 + 88 + 6 = 862, which is when the caller is let go.
  EXPECT_EQ(m().now() - start, units(862));
  for (int scale = 0; scale < 10; ++scale) {
    // Each octave from 2 to 6 is played twice, first in the foreground and then in the background.
    const int octave = 2 + scale / 2;
    for (int semitone = 0; semitone < 12; ++semitone) {
      const std::size_t i = static_cast<std::size_t>(24 * scale + 2 * semitone);
      const Time noteStart = start + units(96 * scale + 8 * semitone);
      const bool foreground = scale % 2 == 0;
      EXPECT_EQ(entries()[i],
                (ToneEntry{noteStart, machine::noteFrequency(octave, semitone), 6, foreground}))
          << "scale " << scale << " semitone " << semitone;
      EXPECT_EQ(entries()[i + 1], (ToneEntry{noteStart + units(6), 0, 2, foreground}))
          << "scale " << scale << " semitone " << semitone;
    }
  }
  // What remains is that 2-unit silence and the whole of scale 9, 96 units.
  EXPECT_EQ(m().tones.endOfTimeline() - m().now(), units(98));
  EXPECT_EQ(m().music.settings().octave, 6);
  EXPECT_FALSE(m().tones.foreground());
}

TEST_F(SoundsTest, TimeUpSoundIsQueuedAtOnceAndTheLossToneWaitsItsTurn) {
  assets::playStartTune(m());
  m().waitUntil(m().now() + units(68));
  sink.entries.clear();
  const Time start = m().now();
  assets::playTimeUpSound(m());
  EXPECT_EQ(m().now(), start);
  ASSERT_EQ(entries().size(), 62u);
  // Each pass checks one pair of 6 + 32 = 38 units. The 31 pairs last 1178 units, which is where
  // the loss tone below must start.
  for (std::size_t i = 0; i < 62; i += 2) {
    EXPECT_EQ(entries()[i], (ToneEntry{start + units(38 * Time(i / 2)), 37, 6, false}));
    EXPECT_EQ(entries()[i + 1], (ToneEntry{start + units(38 * Time(i / 2) + 6), 300, 32, false}));
  }
  assets::playLossTone(m());
  EXPECT_EQ(entries().back(), (ToneEntry{start + units(1178), 99, 256, false}));
}

TEST_F(SoundsTest, DeathTonesRiseOneClockTickApartAfterWhatPlayQueued) {
  assets::playStartTune(m());
  assets::playEatingTone(m());  // queued behind the tune's last silence
  const Time queuedUntil = m().tones.endOfTimeline();
  sink.entries.clear();
  assets::startDeathTones(m());
  for (int step = 1; step <= 31; ++step) {
    assets::playDeathTone(m(), step);
    // A tone of 32 units lasts one clock tick. As each call waits for its own tone to start, step
    // 1 returns when the earlier sounds end and each later step one tick after the one before.
    EXPECT_EQ(m().now(), queuedUntil + (step - 1) * clockTick) << "step " << step;
    EXPECT_EQ(entries().back(), (ToneEntry{m().now(), 80 * step, 32, true})) << "step " << step;
  }
  // The start tune had left background mode, so the death sounds themselves switched to the
  // foreground.
  EXPECT_TRUE(m().tones.foreground());
}

struct SingleSound {
  const char* name;
  std::function<void(machine::Machine&)> play;
  int frequency;
  int units;
};

class SingleSounds : public testing::TestWithParam<SingleSound> {};

TEST_P(SingleSounds, AreOneEntryOfTheirPitchAndLength) {
  testing_support::HeadlessMachine h;
  testing_support::RecordingSink sink;
  h.m.tones.addSink(&sink);
  GetParam().play(h.m);
  // A fresh machine has an idle queue in foreground mode, hence a start at 0 and `true` for each
  // sound.
  EXPECT_EQ(sink.entries,
            (std::vector<ToneEntry>{{0, GetParam().frequency, GetParam().units, true}}));
}

// The last two cases expect the same pitch and length, so the name given to each test is what
// tells them apart in a report.
INSTANTIATE_TEST_SUITE_P(
    Game, SingleSounds,
    testing::Values(SingleSound{"EatingTone", assets::playEatingTone, 80, 32},
                    SingleSound{"GaugeStepTone", assets::playGaugeStepTone, 50, 6},
                    SingleSound{"LossTone", assets::playLossTone, 99, 256},
                    SingleSound{"RecordBeep", assets::playRecordBeep, 800, 128},
                    SingleSound{"ErrorBeep", assets::playErrorBeep, 800, 128}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
