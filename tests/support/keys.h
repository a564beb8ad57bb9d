// Keys as the PC keyboard hands them to the buffer (character code, scan code), written out
// here from the keyboard's own codes rather than taken from the game, and the steering that
// keeps a snake alive for ever.
#pragma once

#include <cstdint>

#include "game/snake.h"
#include "game/state.h"
#include "machine/host.h"

namespace testing_support {

namespace keys {
inline constexpr machine::Key up{0, 72}, down{0, 80}, left{0, 75}, right{0, 77};
inline constexpr machine::Key home{0, 71}, del{0, 83}, f1{0, 59}, pgDn{0, 81};
inline constexpr machine::Key enter{13, 28}, backspace{8, 14}, tab{9, 15}, escape{27, 1};
constexpr machine::Key character(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}
}  // namespace keys

// The key that keeps the head going round the square of cells (22, 11) to (23, 12) from the
// game's start: each tick turns left of the last move, so the head always enters the one cell
// of the four that the tail has just left.
constexpr machine::Key squareTurn(game::Int headDirection) {
  switch (headDirection) {
    case game::left:
      return keys::down;
    case game::down:
      return keys::right;
    case game::right:
      return keys::up;
    default:
      return keys::left;
  }
}

}  // namespace testing_support
