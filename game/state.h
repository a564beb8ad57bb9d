// The program-wide state of the game, owned by the program for the whole run.
//
// Lives for the run: gameOption, playerName, speedFactor, recordLines, recordsChanged,
// timeLeft, timeTick. Set afresh by each game's set-up: everything under "one game".
// The options menu's own items are set on each visit of the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "assets/sprites.h"
#include "machine/machine.h"

namespace game {

using Int = std::int16_t;  // the game's 16-bit signed integers

struct State {
  // --- for the whole run
  Int gameOption = 0;                      // 1..5 a game option, 6 the quit entry
  std::string playerName;                  // always 9 characters
  Int speedFactor = 0;                     // the records file's speed byte, 0..255
  std::array<std::string, 6> recordLines;  // entries 1..5, 23 characters each (0 unused)
  Int recordsChanged = 0;
  Int timeLeft = 0, timeTick = 0;  // option 2's time gauge

  // --- one game
  Int headX = 0, headY = 0, tailX = 0, tailY = 0;
  Int headDirection = 0, tailDirection = 0;
  std::string pathString;
  Int appendUnit = 0, decodeUnit = 0;
  Int foodCount = 0, aliveFlag = 0, growthPending = 0;
  Int score = 0, recordScore = 0;
  std::string keyText;
  Int keyCode = 0;
  Int candidateX = 0, candidateY = 0;
  bool gameInProgress = false;  // between set-up and the end of game (for closing the window)

  // --- the options menu
  Int namePos = 1;
  std::string menuKey;
  Int scanCode = 0;
};

// The running program: its state, its machine and its sprites.
struct Program {
  machine::Machine& m;
  State state;
  const assets::SpriteSet* sprites = nullptr;  // built by start-up
};

}  // namespace game
