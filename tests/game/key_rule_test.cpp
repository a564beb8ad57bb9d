// The key rule: which keys steer and which go straight on, and how keys reach the ticks.
#include "game/key_rule.h"

#include <map>

#include "game/snake.h"
#include "game_test_fixture.h"

namespace game_test {
namespace {

using game::Int;
using game::straightOn;

// Checks the key rule on two levels: keyMove alone, over a table of codes, and runTick with keys
// pressed on the machine. Each table row joins a label for failure messages with the codes that
// share one expected move. The tick tests then show which of a key's two numbers reaches the rule,
// and that the snake keeps its direction when the answer is straightOn.
struct KeyCase {
  const char* keys;
  std::vector<int> codes;
  Int move;
};

TEST(KeyRule, MapsEveryKindOfKeyToItsMove) {
  // keyMove sees a bare number, so a letter and a scan code of equal value cannot differ: 'H' is
  // 72, the scan code of Up, and both steer up.
  const std::vector<KeyCase> table{
      {"no key", {32}, straightOn},
      {"keypad 2, Alt+M", {'2'}, game::down},
      {"3", {'3'}, straightOn},
      {"keypad 4", {'4'}, game::left},
      {"keypad 5", {'5'}, game::down},
      {"keypad 6", {'6'}, game::right},
      {"7", {'7'}, straightOn},
      {"keypad 8", {'8'}, game::up},
      {"other digits", {'0', '1', '9'}, straightOn},
      {"9 and : to G, F1..F10, Home", {57, 58, 63, 'A', 'D', 'G', 59, 68, 71}, straightOn},
      {"Up, PgUp, H, I", {72, 73, 'H', 'I'}, game::up},
      {"Left, J, K", {75, 74, 'J', 'K'}, game::left},
      {"Right, L, M", {77, 76, 'L', 'M'}, game::right},
      {"End, N, O", {79, 78, 'N', 'O'}, straightOn},
      {"Down, PgDn, P, Q", {80, 81, 'P', 'Q'}, game::down},
      {"Ins, Del, R..Z", {82, 83, 'R', 'S', 'Z'}, straightOn},
      {"lower case", {'h', 'i', 'j', 'k', 'l', 'm', 'p', 'q', 'a', 'z'}, straightOn},
      {"Enter, Esc, Backspace, Tab, code 0, 255", {13, 27, 8, 9, 0, 255}, straightOn},
      {"code 1 below the digits, punctuation", {1, 44, 47, 48, 49}, straightOn},
  };
  for (const KeyCase& c : table)
    for (const int code : c.codes)
      EXPECT_EQ(game::keyMove(static_cast<Int>(code)), c.move) << c.keys << ": code " << code;
}

class KeysInTicks : public GameTest {};

// The tick steers by the last character of the key's text: the scan code of an extended key,
// the character itself otherwise.
TEST_F(KeysInTicks, ExtendedKeysSteerByScanCodeAndCharactersByCode) {
  // Order matters: each press starts from the direction the last one left, and none may reverse
  // the snake, which would kill it. 'p' expects right only because the snake already moves right;
  // 'P', with the same scan code 25, turns it down.
  const std::vector<std::pair<machine::Key, Int>> presses{
      {keys::up, game::up},    {{0, 77}, game::right},  {{'p', 25}, game::right},
      {{'P', 25}, game::down}, {{'4', 75}, game::left}, {{0, 71}, game::left},
      {{'8', 72}, game::up},   {{0, 79}, straightOn}};
  startGame(1);
  for (const auto& [key, expected] : presses) {
    const Int before = p.state.headDirection;
    press(key);
    ASSERT_TRUE(game::runTick(p)) << int(key.code) << ":" << int(key.scan);
    EXPECT_EQ(p.state.headDirection, expected == straightOn ? before : expected)
        << int(key.code) << ":" << int(key.scan);
  }
}

TEST_F(KeysInTicks, TwoKeysInOneTickActInTwoTicks) {
  startGame(1);
  press(keys::up);
  press(keys::right);
  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.headDirection, game::up);
  EXPECT_EQ(p.state.keyCode, 72);
  ASSERT_TRUE(game::runTick(p));
  EXPECT_EQ(p.state.headDirection, game::right);
  ASSERT_TRUE(game::runTick(p));
  // With no key waiting, the text is empty and the code is 32, the table's "no key" row.
  EXPECT_EQ(p.state.keyCode, 32);
  EXPECT_EQ(p.state.keyText, "");
}

}  // namespace
}  // namespace game_test
