// What the fault tests share: a program on the headless machine with records of its own, the
// steering that keeps a snake going round a 2 × 2 square of cells for ever, and a child process
// with mount points of its own for file-system faults.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "assets/sprites.h"
#include "game/state.h"
#include "support/test_support.h"

namespace faults {

inline constexpr machine::Key upArrow{0, 72}, leftArrow{0, 75}, rightArrow{0, 77}, downArrow{0, 80};

// A record line of the file's layout: the score with leading zeros, a name, 5 March 1987.
std::string recordLine(int score, const std::string& name = "PAUL");

// The bytes of a records file holding those five record lines and the shipped speed byte.
std::string recordsFileBytes(const std::array<std::string, 6>& lines);

// A program over its own headless machine, records set in memory, sprites built.
struct HeadlessProgram {
  explicit HeadlessProgram(int recordScore = 999);
  // The play field of `option` and the game's set-up, as the stage loop runs them.
  void startGame(int option);
  testing_support::HeadlessMachine hm;
  game::Program p{hm.m, {}, &assets::spriteSet()};
};

// The key that keeps the head going round the square of cells (22, 11) to (23, 12) from the
// game's start: each tick turns left of the last move, so the head always enters the one cell
// of the four that the tail has just left.
machine::Key squareTurn(game::Int headDirection);

// Runs `body` in a child process whose mounts are its own (a new mount namespace, inside a
// new user namespace when not root) and returns the text it reports; nullopt when the system
// gives no such namespace, so that the caller falls back on an injected failure.
std::optional<std::string> inPrivateMounts(const std::function<std::string()>& body);

}  // namespace faults
