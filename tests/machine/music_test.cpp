/*
 * Checks how a tune text turns into tones, silences and settings. The fixture plays texts through
 * a MusicPlayer into a tone queue on a virtual clock, and a recording sink on that queue keeps the
 * entries; a silence is an entry of 0 Hz. Durations are whole units with fractions dropped, so the
 * parts of a note can add up to one unit less than its length. Settings and recorded entries carry
 * over from one play() to the next within a test.
 */
#include "machine/music.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/virtual_clock.h"
#include "support/recording_sink.h"
#include "support/test_support.h"

namespace {

using machine::Articulation;
using machine::soundUnit;
using machine::Time;

// What an entry sounds like, without its timing.
struct Sound {
  int frequency;
  int units;
  friend bool operator==(const Sound&, const Sound&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Sound& s) {
    return os << s.frequency << " Hz " << s.units << " units";
  }
};
using Sounds = std::vector<Sound>;

class MusicTest : public testing::Test {
 protected:
  // The body runs after all members are built, so the sink can be registered here although it is
  // declared last.
  MusicTest() { tones.addSink(&sink); }

  Sounds sounds() const {
    Sounds result;
    for (const auto& entry : sink.entries) result.push_back({entry.frequency, entry.units});
    return result;
  }
  // Plays a text expected to break the rules, and tells the number it failed with.
  int failureOf(const std::string& text) {
    // The qualified name is needed: inside the class, the member of the same name hides the
    // helper.
    return testing_support::failureOf([&] { music.play(text); });
  }

  // The order of declaration matters: the queue is built on the clock, and the player on the
  // queue.
  hosts::VirtualClock clock;
  machine::ToneQueue tones{clock};
  machine::MusicPlayer music{tones};
  testing_support::RecordingSink sink;
};

// The lower octaves are octave 6 halved again and again, with halves rounded up. F in octave 3 is
// 5588 / 8 = 698.5, hence 699, where rounding the exact pitch, 698.46, would give 698.
TEST(PitchTable, MatchesTheGamesOctavesToTheHertz) {
  const std::array<std::array<int, 12>, 5> table{{
      {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494},
      {523, 554, 587, 622, 659, 699, 740, 784, 831, 880, 932, 988},
      {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976},
      {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951},
      {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902},
  }};
  for (int octave = 2; octave <= 6; ++octave) {
    for (int semitone = 0; semitone < 12; ++semitone) {
      EXPECT_EQ(machine::noteFrequency(octave, semitone), table[octave - 2][semitone])
          << "octave " << octave << " semitone " << semitone;
    }
  }
  EXPECT_EQ(machine::noteFrequency(0, 0), 65);  // 4186 / 64 = 65.4
  EXPECT_EQ(machine::noteFrequency(1, 9), 220);
}

// At tempo 255 a quarter note is 137 units; staccato sounds 3/4 of it and rests 1/4, each rounded
// down: 102 and 34. A half note is 274 units: 205 and 68. Five quarters and two halves make 5 *
// 136 + 2 * 273 = 1226 units.
TEST_F(MusicTest, StartTunePlaysItsSevenStaccatoNotesAndLeavesTheSettingsForPlay) {
  music.play("T255MSMFL4O3cc2dgegc2MBl64");
  const Sounds expected{{523, 102}, {0, 34},    {523, 205}, {0, 68},    {587, 102},
                        {0, 34},    {784, 102}, {0, 34},    {659, 102}, {0, 34},
                        {784, 102}, {0, 34},    {523, 205}, {0, 68}};
  EXPECT_EQ(sounds(), expected);
  Time next = 0;
  for (const auto& entry : sink.entries) {
    EXPECT_EQ(entry.start, next);
    EXPECT_TRUE(entry.foreground);
    next += entry.units * soundUnit;
  }
  EXPECT_EQ(next, 1226 * soundUnit);
  EXPECT_EQ(clock.now(), 1158 * soundUnit);  // when the last silence starts
  EXPECT_EQ(music.settings().tempo, 255);
  EXPECT_EQ(music.settings().articulation, Articulation::staccato);
  EXPECT_EQ(music.settings().octave, 3);
  EXPECT_EQ(music.settings().length, 64);
  // The closing MB changes the mode only for what follows; the tune's own entries were all
  // foreground.
  EXPECT_FALSE(tones.foreground());
}

struct NoteCase {
  const char* text;
  Sounds sounds;
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class MusicNotes : public MusicTest, public testing::WithParamInterface<NoteCase> {};

TEST_P(MusicNotes, GiveTheirTonesAndSilences) {
  music.play(GetParam().text);
  EXPECT_EQ(sounds(), GetParam().sounds);
}

// A plain C is 291 units in normal articulation: 7/8 sounds, 254, and 1/8 rests, 36. Dots work one
// at a time: 137 becomes 205, then 307; on 4368 units the seventh already passes 65535, where the
// length is capped. Note numbers count semitones from 1 at the C of octave 0, so N49 is 48 = 4 *
// 12, the C of octave 4, even after O3. The cases are named by index because test names can't hold
// the texts' signs.
INSTANTIATE_TEST_SUITE_P(
    Texts, MusicNotes,
    testing::Values(
        // Durations and articulations.
        NoteCase{"T255MNL64C", {{1047, 7}, {0, 1}}}, NoteCase{"T255MSL64C", {{1047, 6}, {0, 2}}},
        NoteCase{"T255MLL64C", {{1047, 8}}}, NoteCase{"T255MLC4C2", {{1047, 137}, {1047, 274}}},
        NoteCase{"MLC", {{1047, 291}}}, NoteCase{"C", {{1047, 254}, {0, 36}}},
        NoteCase{"T32MLC1", {{1047, 4368}}},
        // Dots multiply by 3/2 each, dropping the remainder.
        NoteCase{"T255MLC4.C4..", {{1047, 205}, {1047, 307}}},
        NoteCase{"T32ML C1.........", {{1047, 65535}}},
        // Sharps, flats and note numbers.
        NoteCase{"MLL64O3C#D+A-D-E-", {{554, 18}, {622, 18}, {831, 18}, {554, 18}, {622, 18}}},
        NoteCase{"MLL64N1N37N84", {{65, 18}, {523, 18}, {7902, 18}}},
        NoteCase{"MLL64O3N49", {{1047, 18}}},
        // Silences: whole whatever the articulation; P0 does nothing; N0 has the length set.
        NoteCase{"MSP4", {{0, 291}}}, NoteCase{"MSL8P4.", {{0, 436}}}, NoteCase{"P0P0.", {}},
        NoteCase{"MSL8N0.", {{0, 217}}},
        // Blanks and semicolons anywhere, lower case as upper case, five-digit numbers.
        NoteCase{"m l;o 3 c # 6 4", {{554, 18}}}, NoteCase{"MLO3T2 55C64", {{523, 8}}},
        NoteCase{"M L T00255 L00064 c", {{1047, 8}}}, NoteCase{"", {}}, NoteCase{" ; ;", {}}),
    [](const auto& param) { return "Text" + std::to_string(param.index); });

TEST_F(MusicTest, LowerAndUpperCaseGiveTheSameNotes) {
  music.play("t200msl8o2cdefgab");
  const Sounds lower = sounds();
  sink.entries.clear();
  // This text sets tempo, articulation, length and octave again, so nothing left over from the
  // first one can affect the result.
  music.play("T200MSL8O2CDEFGAB");
  EXPECT_EQ(sounds(), lower);
}

TEST_F(MusicTest, SettingsLastFromOneTextToTheNext) {
  music.play("O2");
  music.play("T255");
  music.play("ML");
  music.play("L64");
  music.play("A");
  EXPECT_EQ(sounds(), (Sounds{{440, 8}}));
}

TEST_F(MusicTest, FanfareTextSetsForegroundAndOctaveAcrossTheBlank) {
  music.play("MB");
  music.play("MFO 2");
  EXPECT_TRUE(tones.foreground());
  EXPECT_EQ(music.settings().octave, 2);
}

TEST_F(MusicTest, ModeCommandsSwitchTheEntriesThatFollow) {
  music.play("MLL64MBCMFD");
  ASSERT_EQ(sink.entries.size(), 2u);
  EXPECT_FALSE(sink.entries[0].foreground);
  EXPECT_TRUE(sink.entries[1].foreground);
  EXPECT_EQ(clock.now(), 18 * soundUnit);  // D waited for the queued C
}

TEST_F(MusicTest, BackgroundTextReturnsAsSoonAsItIsQueued) {
  music.play("MBMLcdefgab");
  EXPECT_EQ(clock.now(), 0);
  // Legato notes have no silence after them, so seven notes are seven entries, recorded when
  // queued and not when they sound.
  EXPECT_EQ(sink.entries.size(), 7u);
}

class MusicErrors : public MusicTest, public testing::WithParamInterface<const char*> {};

// Every broken rule fails with error 5 at its command; the note before it has been played and
// the octave set before it stays.
TEST_P(MusicErrors, FailWithError5KeepingWhatCameBefore) {
  // MN keeps the broken command apart from the note: straight after C, a parameter such as "#",
  // "4" or "." would belong to the note and be legal.
  EXPECT_EQ(failureOf(std::string("MLL64O2CMN") + GetParam()), 5);
  EXPECT_EQ(sounds(), (Sounds{{262, 18}}));
  EXPECT_EQ(music.settings().octave, 2);
  EXPECT_EQ(music.settings().length, 64);
}

// Numbers fail just outside their ranges, and six digits fail even when the value would fit:
// T000255 is refused where T00255 passes. B#, E#, C- and F- fail because no black key lies there.
INSTANTIATE_TEST_SUITE_P(BrokenRules, MusicErrors,
                         testing::Values("O7", "L0", "L65", "T31", "T256", "N85", "P65", "C0",
                                         "C65", "B#", "B+", "E#", "C-", "F-", "O", "L", "T", "N",
                                         "P", "OX", "T 2", "M", "MX", "H", "X1", "<", ">", "#", "4",
                                         ".", "T000255", "C000004", "Z"));

TEST_F(MusicTest, AMissingNumberAtTheEndFailsToo) {
  EXPECT_EQ(failureOf("T"), 5);
  // The explicit length keeps the zero byte in the text; it is no blank to skip but an unknown
  // command.
  EXPECT_EQ(failureOf(std::string("C\0", 2)), 5);
}

}  // namespace
