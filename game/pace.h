// The pace of the game: how long the counted waits of the original program take here.
//
// The original paced itself with empty counting loops scaled by the records file's speed
// byte. Here each step of such a loop lasts a fixed program time. With the shipped speed byte
// of 40, a tick of options 1, 2, 4 and 5 counts 27 × 40 + 1701 = 2781 steps: 2781 × 48 timer
// periods = 111.9 ms, so the snake moves 8.94 cells a second; option 3 counts 7 × 40 + 801 =
// 1081 steps, 43.5 ms, 23 cells a second.
#pragma once

#include "machine/time.h"

namespace game {

inline constexpr machine::Time pauseStep = 48;  // timer periods per counted step, 40.2 µs
inline constexpr int shippedSpeedFactor = 40;

// The number of steps of a count from `from` up to `to` inclusive; none when `to` is below.
constexpr int countSteps(int from, int to) {
  return to < from ? 0 : to - from + 1;
}

// The steps of a tick's pause: from −(20 × speedFactor + 900), or from 0 in option 3
// ("rapide"), up to 7 × speedFactor + 800.
constexpr int tickPauseSteps(int gameOption, int speedFactor) {
  const int from = gameOption == 3 ? 0 : -(20 * speedFactor + 900);
  return countSteps(from, 7 * speedFactor + 800);
}

// How long a tick's pause lasts in program time.
constexpr machine::Time tickPause(int gameOption, int speedFactor) {
  return tickPauseSteps(gameOption, speedFactor) * pauseStep;
}
// One empty poll of a key wait (options menu, error handler): 20 ms, quick enough for a
// key and few enough wake-ups that a waiting menu leaves the processor idle.
inline constexpr machine::Time pollQuantum = machine::fromMilliseconds(20);
// One pass of the wait after a game (one clock print and one key poll): 2 ms, so the wait
// lasts 2.6 s with the shipped speed byte.
inline constexpr machine::Time resultPass = machine::fromMilliseconds(2);

}  // namespace game
