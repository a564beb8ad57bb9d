// The PC keyboard's rules, which every host's keys go through.
#include "machine/pc_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "machine/pc_keys.h"

namespace {

using machine::Key;
using namespace machine::pc;
using P = Position;

// One row of the table: a key press and the meaning expected of it. What follows the pairs
// defaults to no command, no text to come and nothing typed besides. All four results are
// compared, so a row that leaves one out asserts that it is absent.
struct Case {
  Case(const char* name, KeyDown key, std::vector<Key> gives, HostCommand asks = HostCommand::none,
       bool textToCome = false, std::string alsoTyped = {})
      : what(name),
        down(key),
        keys(std::move(gives)),
        command(asks),
        typesText(textToCome),
        typedAlso(std::move(alsoTyped)) {}
  const char* what;
  KeyDown down;
  std::vector<Key> keys;
  HostCommand command;
  bool typesText;
  // Characters expected beside the pairs. This need not be what the key would print: Alt+X expects
  // the pair {0, 45} and "xX" here, the letter in both cases.
  std::string typedAlso;
};

// The plain press that the other helpers start from. Fields it does not set keep the defaults of
// KeyDown, and a symbol of 0 means that the row names no character of the layout.
KeyDown at(P position, unsigned modifiers = 0, char symbol = 0) {
  KeyDown k;
  k.position = position;
  k.modifiers = modifiers;
  k.symbol = symbol;
  return k;
}
// Adds the text the host reports with the press. It may be a character in UTF-8 or a name such as
// "Dead" or "Shift", from which no pair is expected.
KeyDown typing(P position, const char* typed, unsigned modifiers = 0, char symbol = 0) {
  KeyDown k = at(position, modifiers, symbol);
  k.typed = typed;
  return k;
}
// Marks the keypad as typing digits. The flag decides the case, not the position: keypad 8 gives
// {'8', 72} with it and the up arrow without it.
KeyDown keypadTyping(P position, unsigned modifiers = 0) {
  KeyDown k = at(position, modifiers);
  k.keypadTypes = true;
  return k;
}
KeyDown repeated(KeyDown k) {
  k.repeat = true;
  return k;
}

// A pair is a character and a scan code; a character of 0 marks a key that has none, as {0, 115}
// for Ctrl+Left. Ctrl and Alt with a letter take the scan code from the layout's letter: 'a' on
// the Q key with Ctrl gives {1, 30}, 30 being the code of position A. Typed text keeps the
// position's code, so "a" on that same key gives {'a', 16}. Text goes from UTF-8 to code page 437:
// é becomes 130, while €, which has no place there, gives no pair.
const std::vector<Case> cases = {
    // Grey keys by position, with Ctrl their Ctrl codes where the PC has them.
    {"Up", at(P::up), {up}},
    {"Ctrl+Left", at(P::left, ctrlHeld), {{0, 115}}},
    {"Ctrl+PgUp", at(P::pageUp, ctrlHeld), {{0, 132}}},
    {"Ctrl+Ins", at(P::insert, ctrlHeld), {insert}},
    // The keypad: digits when it types them, the grey keys otherwise; 5 has no grey key.
    {"keypad 8, Num Lock", keypadTyping(P::keypad8), {{'8', 72}}, HostCommand::none, false, "8"},
    {"keypad 8", at(P::keypad8), {up}},
    {"keypad 5, Num Lock", keypadTyping(P::keypad5), {{'5', 76}}, HostCommand::none, false, "5"},
    {"keypad 5", at(P::keypad5), {}},
    {"keypad .", at(P::keypadPeriod), {del}},
    {"keypad +", at(P::keypadPlus), {{'+', 78}}, HostCommand::none, false, "+"},
    {"keypad Enter", at(P::keypadEnter), {enter}},
    // F1–F10 with Shift, Ctrl and Alt.
    {"F1", at(P::f1), {{0, 59}}},
    {"Shift+F10", at(P::f10, shiftHeld), {{0, 93}}},
    {"Ctrl+F3", at(P::f3, ctrlHeld), {{0, 96}}},
    {"Alt+F2", at(P::f2, altHeld), {{0, 105}}},
    {"AltGr+F2", at(P::f2, altHeld | altGraphHeld), {{0, 60}}},
    // The editing keys.
    {"Ctrl+Enter", at(P::enter, ctrlHeld), {{10, 28}}},
    {"Ctrl+Backspace", at(P::backspace, ctrlHeld), {{127, 14}}},
    {"Shift+Tab", at(P::tab, shiftHeld), {{0, 15}}},
    {"Esc", at(P::escape), {escape}},
    // Control codes and extended keys follow the layout's letters, not the positions.
    {"Ctrl+C", at(P::c, ctrlHeld, 'c'), {{3, 46}}},
    {"Ctrl+A on the Q key", at(P::q, ctrlHeld, 'a'), {{1, 30}}},
    {"Ctrl+[", at(P::leftBracket, ctrlHeld, '['), {{27, 26}}},
    {"Ctrl+1", at(P::digit1, ctrlHeld, '1'), {}},
    {"Alt+X", at(P::x, altHeld, 'x'), {{0, 45}}, HostCommand::none, false, "xX"},
    {"Alt+1", at(P::digit1, altHeld, '1'), {{0, 120}}, HostCommand::none, false, "11"},
    {"Alt+0", at(P::digit0, altHeld, '0'), {{0, 129}}, HostCommand::none, false, "00"},
    {"Alt+=", at(P::equals, altHeld, '='), {{0, 131}}, HostCommand::none, false, "=="},
    // The break key.
    {"Ctrl+Pause", at(P::pause, ctrlHeld), {machine::breakKey}},
    {"Ctrl+ScrollLock", at(P::scrollLock, ctrlHeld), {machine::breakKey}},
    {"Pause", at(P::pause), {}},
    // Typing keys: the layout's character with the position's scan code, or the text to come.
    {"a on the Q key", typing(P::q, "a", 0, 'a'), {{'a', 16}}},
    {"é on the 2 key", typing(P::digit2, "\xc3\xa9"), {{130, 3}}},
    {"a dead key", typing(P::leftBracket, "Dead"), {}},
    {"AltGr+E, € is not in code page 437",
     typing(P::e, "\xe2\x82\xac", altHeld | altGraphHeld, 'e'),
     {}},
    {"H, its text to come", at(P::h, shiftHeld, 'h'), {}, HostCommand::none, true},
    {"the 102nd key, its text to come", at(P::intlBackslash), {}, HostCommand::none, true},
    {"Ctrl+AltGr+Q, its text to come",
     at(P::q, ctrlHeld | altHeld, 'q'),
     {},
     HostCommand::none,
     true},
    {"Shift alone", typing(P::none, "Shift", shiftHeld), {}},
    // The host's own keys never reach the game.
    {"Alt+Enter", at(P::enter, altHeld), {}, HostCommand::toggleFullscreen},
    {"Alt+keypad Enter", at(P::keypadEnter, altHeld), {}, HostCommand::toggleFullscreen},
    {"F11", at(P::f11), {}, HostCommand::toggleFullscreen},
    {"F12", at(P::f12), {}, HostCommand::screenshot},
    {"PrintScreen", at(P::printScreen), {}, HostCommand::screenshot},
    {"Alt+Up", at(P::up, altHeld), {}, HostCommand::volumeUp},
    {"AltGr+Down", at(P::down, altHeld | altGraphHeld), {}, HostCommand::volumeDown},
    {"Alt+End", at(P::end, altHeld), {}, HostCommand::toggleMute},
    {"Ctrl+Alt+Up is the arrow", at(P::up, ctrlHeld | altHeld), {up}},
    // A key the host repeats while it is held gives nothing but the volume.
    {"Up held", repeated(at(P::up)), {}},
    {"Alt+Up held", repeated(at(P::up, altHeld)), {}, HostCommand::volumeUp},
    {"Alt+End held", repeated(at(P::end, altHeld)), {}},
    {"F12 held", repeated(at(P::f12)), {}},
    {"H held, its text to come", repeated(at(P::h, 0, 'h')), {}, HostCommand::none, true},
};

TEST(PcKeyboard, EachKeyGivesThePcsPairsOrTheHostsCommand) {
  for (const Case& c : cases) {
    const KeyMeaning m = meaningOf(c.down);
    EXPECT_EQ(m.keys, c.keys) << c.what;
    EXPECT_EQ(m.command, c.command) << c.what;
    // The rows that expect true here also expect an empty list of keys: the character is still to
    // arrive, so the press itself must not give a pair as well.
    EXPECT_EQ(m.typesText, c.typesText) << c.what;
    EXPECT_EQ(m.typedAlso, c.typedAlso) << c.what;
  }
}

// A sample of the main keys, the function keys and the keypad. F11 does not follow on from F10,
// the codes going from 68 to 87, and Pause and the empty position have none, shown as 0.
TEST(PcKeyboard, PositionsHaveTheirSetOneScanCodes) {
  const std::pair<P, int> codes[] = {
      {P::a, 30},           {P::z, 44},     {P::digit1, 2},   {P::digit0, 11},
      {P::space, 57},       {P::grave, 41}, {P::slash, 53},   {P::intlBackslash, 86},
      {P::enter, 28},       {P::escape, 1}, {P::f1, 59},      {P::f10, 68},
      {P::f11, 87},         {P::f12, 88},   {P::keypad5, 76}, {P::keypad7, 71},
      {P::keypadMinus, 74}, {P::right, 77}, {P::pause, 0},    {P::none, 0},
  };
  for (const auto& [position, scan] : codes)
    EXPECT_EQ(scanCode(position), scan) << static_cast<int>(position);
}

// Two buttons share Enter. A button without a use gives an empty optional, which cannot be
// mistaken for a key.
TEST(PcKeyboard, ControllerButtonsAreArrowsEnterAndBackspace) {
  using B = ControllerButton;
  EXPECT_EQ(controllerKey(B::up), up);
  EXPECT_EQ(controllerKey(B::down), down);
  EXPECT_EQ(controllerKey(B::left), left);
  EXPECT_EQ(controllerKey(B::right), right);
  EXPECT_EQ(controllerKey(B::a), enter);
  EXPECT_EQ(controllerKey(B::start), enter);
  EXPECT_EQ(controllerKey(B::b), backspace);
  EXPECT_EQ(controllerKey(B::other), std::nullopt);
}

}  // namespace
