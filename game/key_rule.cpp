#include "game/key_rule.h"

#include <array>

#include "game/snake.h"

namespace game {

namespace {

// Codes above 71 by keyCode ÷ 2 − 35: 72, 73 up; 74, 75 left; 76, 77 right; 78, 79 none;
// 80, 81 down.
constexpr std::array<Int, 6> pairedCodes{straightOn, up, left, right, straightOn, down};
// Codes 50..71 by keyCode − 49: the digits 2, 4, 5, 6 and 8 of the keypad.
constexpr std::array<Int, 8> digitCodes{straightOn, down,  straightOn, left,
                                        down,       right, straightOn, up};

Int lookUp(auto const& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return straightOn;
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

Int keyMove(Int keyCode) {
  if (keyCode > 71) return lookUp(pairedCodes, keyCode / 2 - 35);
  if (keyCode >= 50) return lookUp(digitCodes, keyCode - 49);
  return straightOn;
}

}  // namespace game
