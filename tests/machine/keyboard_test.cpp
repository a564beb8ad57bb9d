/*
 * Checks the queue of typed keys: press() puts a key in, readKey() takes the oldest out as text,
 * and an empty string means that nothing waits. Fifteen keys fit and a further one is dropped. The
 * break key has its own place ahead of the queue and runs the callback given to the constructor.
 * The last test ties that callback to a tone queue on a virtual clock.
 */
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual_clock.h"
#include "machine/tone_queue.h"
#include "support/recording_sink.h"

namespace {

using machine::Key;
using machine::Keyboard;

struct KeyText {
  const char* name;
  Key key;
  std::string text;
};

class ReadKeyText : public testing::TestWithParam<KeyText> {};

TEST_P(ReadKeyText, GivesTheCharacterOrCodeZeroAndTheScanCode) {
  Keyboard keyboard;
  keyboard.press(GetParam().key);
  EXPECT_EQ(keyboard.readKey(), GetParam().text);
  // Both bytes of a key with code 0 come out in one read, so nothing is left for a second.
  EXPECT_EQ(keyboard.readKey(), "");
}

// Texts that start with code 0 give their length, 2, since a plain literal would end at the zero
// byte. Up and keypad 8 share scan code 72: the character alone decides between two bytes and one.
INSTANTIATE_TEST_SUITE_P(Keys, ReadKeyText,
                         testing::Values(KeyText{"Up", {0, 72}, std::string("\0H", 2)},
                                         KeyText{"Down", {0, 80}, std::string("\0P", 2)},
                                         KeyText{"F1", {0, 59}, std::string("\0;", 2)},
                                         KeyText{"Enter", {13, 28}, "\r"},
                                         KeyText{"Backspace", {8, 14}, "\b"},
                                         KeyText{"ShiftedA", {'A', 30}, "A"},
                                         KeyText{"CtrlC", {3, 46}, "\x03"},
                                         KeyText{"KeypadEightWithNumLock", {'8', 72}, "8"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Keyboard, ReadsNothingWhenNoKeyWaits) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.readKey(), "");
  EXPECT_EQ(keyboard.waiting(), 0u);
}

TEST(Keyboard, KeepsFifteenKeysInOrderAndLosesTheSixteenth) {
  Keyboard keyboard;
  // The keys run from 'a' to 'p', and 'p' finds the queue full.
  for (int i = 0; i < 16; ++i) keyboard.press(Key{static_cast<std::uint8_t>('a' + i), 0});
  EXPECT_EQ(keyboard.waiting(), 15u);
  std::string typed;
  for (std::string key = keyboard.readKey(); !key.empty(); key = keyboard.readKey()) typed += key;
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST(Keyboard, TakesNewKeysAgainOnceRoomIsMade) {
  Keyboard keyboard;
  for (int i = 0; i < 15; ++i) keyboard.press(Key{'x', 0});
  keyboard.readKey();
  keyboard.press(Key{'y', 0});
  keyboard.press(Key{'z', 0});  // full again: lost
  for (int i = 0; i < 14; ++i) EXPECT_EQ(keyboard.readKey(), "x");
  EXPECT_EQ(keyboard.readKey(), "y");
  EXPECT_EQ(keyboard.readKey(), "");
}

TEST(Keyboard, BreakIsReadFirstTakesNoRoomAndSilencesAtOnce) {
  int breaks = 0;
  Keyboard keyboard([&] { ++breaks; });
  for (int i = 0; i < 15; ++i) keyboard.press(Key{'k', 0});
  keyboard.press(machine::breakKey);
  // The callback has run inside press(), before anything was read.
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(keyboard.waiting(), 15u);
  EXPECT_EQ(keyboard.readKey(), "\x03");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.readKey(), "k");
  EXPECT_EQ(keyboard.readKey(), "");
}

TEST(Keyboard, BreakEmptiesTheToneQueue) {
  hosts::VirtualClock clock;
  machine::ToneQueue tones(clock);
  testing_support::RecordingSink sink;
  tones.addSink(&sink);
  Keyboard keyboard([&] { tones.stop(); });
  tones.setForeground(false);
  for (int i = 0; i < 10; ++i) tones.play(300, 32);
  // The press comes while tones are still queued, and the silence must carry the time of the
  // press, not of the later readKey().
  clock.waitUntil(3 * machine::clockTick / 2);
  keyboard.press(machine::breakKey);
  EXPECT_EQ(tones.queued(), 0u);
  EXPECT_EQ(sink.silences, std::vector<machine::Time>{3 * machine::clockTick / 2});
  EXPECT_EQ(keyboard.readKey(), "\x03");
}

}  // namespace
