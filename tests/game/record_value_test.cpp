// The record value of a record line, as the game set-up and the end of a game both take it.
#include "game/record_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record line of the game's layout after the given start (score and blank).
std::string lineAfter(const std::string& start) {
  return start + "\xAF" + "PAUL     " + " 05\xFA" + "03\xFA" + "87";
}

TEST(RecordValue, IsTheWholeScoreTheLineStandsFor) {
  struct Case {
    std::string line;
    game::Int value;
  };
  const std::vector<Case> cases{
      {lineAfter("000 "), 0},
      {lineAfter("123 "), 123},
      {lineAfter("007 "), 7},
      {lineAfter("999 "), 999},
      {lineAfter("   42 "), 42},
      {lineAfter("1 2 "), 12},  // blanks inside the number are skipped
      {lineAfter("A12 "), 0},
      {"\xAF" + lineAfter("123 "), 0},
      {std::string(23, ' '), 0},
      // Damaged lines: the score that behaves as the number does.
      {lineAfter("12.5 "), 12},  // a score of 13 beats 12.5, and 12 is passed by 13 alone
      {lineAfter("0.5 "), 0},
      {lineAfter("-5 "), 0},  // the first point passes it, and a game of 0 does not
      {lineAfter("-1E999 "), 0},
      {lineAfter("99999 "), 32767},
      {lineAfter("1E30 "), 32767},
      {lineAfter("1E999 "), 32767},  // beyond a double: still a number no score passes
      {lineAfter("2D999999 "), 32767},
      {lineAfter("1 e9 "), 1},  // a small e ends the number
      {lineAfter("1 E2 "), 100},
  };
  for (const Case& c : cases) EXPECT_EQ(game::recordValue(c.line), c.value) << c.line;
}

}  // namespace
