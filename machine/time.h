// Program time: how the game's machine measures every wait.
//
// Time is counted in periods of the PC timer's 1 193 182 Hz input clock. A BIOS clock tick is
// 65536 periods (about 54.925 ms) and the sound player steps 32 times per clock tick, every
// 2048 periods, so every tone length and every counted pause is a whole number here and two
// runs of the same session reach exactly the same times.
#pragma once

#include <cstdint>

namespace machine {

using Time = std::int64_t;

inline constexpr Time timerHz = 1193182;
inline constexpr Time clockTick = 65536;
inline constexpr Time soundUnit = clockTick / 32;  // 2048 periods, about 1.716 ms

// A wait that only a key ends.
inline constexpr Time noLimit = INT64_MAX / 4;

// Program time of a whole number of milliseconds, to the nearest timer period.
constexpr Time fromMilliseconds(std::int64_t ms) {
  return (ms * timerHz + 500) / 1000;
}
// Milliseconds of program time, rounded down.
constexpr std::int64_t toMilliseconds(Time t) {
  return t * 1000 / timerHz;
}
constexpr double toSeconds(Time t) {
  return static_cast<double>(t) / static_cast<double>(timerHz);
}
// Nanoseconds of program time, rounded down (for the real clocks of the window and the page).
constexpr std::int64_t toNanoseconds(Time t) {
  return t / timerHz * 1000000000 + t % timerHz * 1000000000 / timerHz;
}

}  // namespace machine
