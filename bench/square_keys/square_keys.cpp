// Writes a key script that starts a game of an option (1 unless told) and keeps the snake going
// round its 2 × 2 square for a number of ticks: Down to the option from 250 ms on, Enter at
// 500 ms, then one key half a tick ahead of each tick,
// turning left each time, and the close half a tick before the tick after the last. The
// window benchmarks and the instruction count of a tick play it. Its first line says at which
// sound unit the first tick comes, so that a sound log can show the game lasted.
//   durlo_square_keys TICKS [OPTION]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/pace.h"
#include "machine/time.h"

namespace {

// Program time in whole milliseconds, as a key script gives it.
long long scriptMs(machine::Time t) {
  return static_cast<long long>(machine::toMilliseconds(t));
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long ticks = argc >= 2 ? std::strtol(argv[1], &end, 10) : -1;
  const bool ticksRead = end != nullptr && *end == '\0';
  const long option = argc == 3 ? std::strtol(argv[2], &end, 10) : 1;
  if (argc < 2 || argc > 3 || !ticksRead || *end != '\0' || ticks < 0 || ticks > 1'000'000 ||
      option < 1 || option > 5) {
    std::fprintf(stderr, "usage: durlo_square_keys TICKS (0 to 1000000) [OPTION (1 to 5)]\n");
    return 2;
  }
  const machine::Time tick = game::tickPause(static_cast<int>(option), game::shippedSpeedFactor);
  // Enter reaches the menu at the first 10 ms step of program time after 500 ms; the start
  // tune's first note waits for the sound player's next step, and the first tick comes 1158
  // sound units later, when the tune lets go.
  const machine::Time step = machine::fromMilliseconds(10);
  const machine::Time enter = (machine::fromMilliseconds(500) + step - 1) / step * step;
  const machine::Time unit = machine::soundUnit;
  const machine::Time first = (enter + unit - 1) / unit * unit + 1158 * unit;
  static const char* const turns[] = {"Down", "Right", "Up", "Left"};
  std::printf("# first tick at sound unit %lld\n", static_cast<long long>(first / unit));
  for (long k = 1; k < option; ++k) std::printf("%ld key Down\n", 200 + 50 * k);
  std::printf("500 key Enter\n");
  for (long k = 0; k < ticks; ++k)
    std::printf("%lld key %s\n", scriptMs(first + k * tick - tick / 2), turns[k % 4]);
  std::printf("%lld close\n", scriptMs(first + ticks * tick - tick / 2));
  return 0;
}
