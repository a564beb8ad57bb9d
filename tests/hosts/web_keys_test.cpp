#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include "machine/pc_keys.h"

namespace hosts::web {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  unsigned modifiers;
  std::vector<machine::Key> expected;
};

class PageKeyDown : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyDown, GivesThePcPairsOfTheWindow) {
  const KeyCase& c = GetParam();
  const machine::pc::KeyMeaning m = keyDownMeaning({c.code, c.key, c.modifiers});
  EXPECT_EQ(m.keys, c.expected) << c.code << " " << c.key;
  EXPECT_EQ(m.command, machine::pc::HostCommand::none) << c.code << " " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyDown,
    ::testing::Values(
        KeyCase{"ArrowUp", "ArrowUp", 0, {machine::pc::up}},
        KeyCase{"ArrowLeft", "ArrowLeft", ctrlHeld, {{0, 115}}},
        KeyCase{"PageDown", "PageDown", 0, {machine::pc::pageDown}},
        // The keypad: digits when the browser types them (Num Lock on), arrows otherwise.
        KeyCase{"Numpad8", "8", 0, {{'8', 72}}},
        KeyCase{"Numpad8", "ArrowUp", 0, {machine::pc::up}}, KeyCase{"Numpad5", "Clear", 0, {}},
        KeyCase{"Numpad5", "5", 0, {{'5', 76}}},
        KeyCase{"NumpadDecimal", "Delete", 0, {machine::pc::del}},
        KeyCase{"NumpadEnter", "Enter", 0, {machine::pc::enter}},
        KeyCase{"NumpadAdd", "+", 0, {{'+', 78}}}, KeyCase{"F1", "F1", 0, {{0, 59}}},
        KeyCase{"F10", "F10", shiftHeld, {{0, 93}}}, KeyCase{"F2", "F2", altHeld, {{0, 105}}},
        KeyCase{"Enter", "Enter", ctrlHeld, {{10, 28}}},
        KeyCase{"Backspace", "Backspace", 0, {machine::pc::backspace}},
        KeyCase{"Tab", "Tab", shiftHeld, {{0, 15}}},
        KeyCase{"Escape", "Escape", 0, {machine::pc::escape}},
        // Typing keys: the layout's character with the position's scan code.
        KeyCase{"KeyQ", "a", 0, {{'a', 16}}},  // the A of a French keyboard
        KeyCase{"KeyH", "H", shiftHeld, {{'H', 35}}},
        KeyCase{"Digit2", "\xc3\xa9", 0, {{130, 3}}},  // é on a French keyboard
        KeyCase{"Space", " ", 0, {machine::pc::space}},
        KeyCase{"BracketLeft", "Dead", 0, {}},              // the accent comes with the next text
        KeyCase{"KeyE", "\xe2\x82\xac", altGraphHeld, {}},  // € is not in code page 437
        // Control codes, extended keys and the break key.
        KeyCase{"KeyC", "c", ctrlHeld, {{3, 46}}}, KeyCase{"KeyX", "x", altHeld, {{0, 45}}},
        KeyCase{"Digit1", "1", altHeld, {{0, 120}}},
        KeyCase{"Pause", "Cancel", ctrlHeld, {machine::breakKey}},
        KeyCase{"ShiftLeft", "Shift", shiftHeld, {}}));

struct CommandCase {
  const char* code;
  unsigned modifiers;
  bool repeat;
  machine::pc::HostCommand expected;
};

class PageCommand : public ::testing::TestWithParam<CommandCase> {};

// The page's own keys give the game nothing but the command the PC keyboard's rules give,
// which the page carries out; a held volume key goes on, the sound switch does not flicker.
TEST_P(PageCommand, IsTheHostsAndGivesTheGameNothing) {
  const CommandCase& c = GetParam();
  const machine::pc::KeyMeaning m = keyDownMeaning({c.code, c.code, c.modifiers, c.repeat});
  EXPECT_EQ(m.command, c.expected) << c.code;
  EXPECT_TRUE(m.keys.empty()) << c.code;
}

using C = machine::pc::HostCommand;
INSTANTIATE_TEST_SUITE_P(Keys, PageCommand,
                         ::testing::Values(CommandCase{"ArrowUp", altHeld, false, C::volumeUp},
                                           CommandCase{"ArrowDown", altHeld, false, C::volumeDown},
                                           CommandCase{"End", altHeld, false, C::toggleMute},
                                           CommandCase{"ArrowUp", altHeld, true, C::volumeUp},
                                           CommandCase{"End", altHeld, true, C::none},
                                           CommandCase{"ArrowUp", 0, true, C::none},
                                           CommandCase{"F11", 0, false, C::toggleFullscreen},
                                           CommandCase{"Enter", altHeld, false,
                                                       C::toggleFullscreen},
                                           CommandCase{"F12", 0, false, C::screenshot}));

TEST(PageText, TypedTextBecomesCodePage437WithUsScanCodes) {
  EXPECT_EQ(
      typedTextKeys("H\xc3\xa9\xe2\x82\xac!"),
      (std::vector<machine::Key>{{'H', 35}, {130, 0}, {'!', machine::pc::scanOfCharacter('!')}}));
}

TEST(PageGamepad, StandardButtonsAreTheWindowsControllerKeys) {
  EXPECT_EQ(gamepadButtonKeys(12), std::vector<machine::Key>{machine::pc::up});
  EXPECT_EQ(gamepadButtonKeys(15), std::vector<machine::Key>{machine::pc::right});
  EXPECT_EQ(gamepadButtonKeys(0), std::vector<machine::Key>{machine::pc::enter});
  EXPECT_EQ(gamepadButtonKeys(9), std::vector<machine::Key>{machine::pc::enter});
  EXPECT_EQ(gamepadButtonKeys(1), std::vector<machine::Key>{machine::pc::backspace});
  EXPECT_TRUE(gamepadButtonKeys(3).empty());
}

}  // namespace
}  // namespace hosts::web
