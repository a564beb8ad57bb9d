// The link between program time and the real clock in the window, shared by the clock (which
// sleeps until the real deadline of each wait) and the audio thread (which renders the tone
// timeline at the program time the player is hearing).
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/time.h"

namespace machine::sdl {

class SdlTimeline {
 public:
  // Program time 0 is now.
  SdlTimeline() : anchor_(realNow()) {}

  // Nanoseconds of the monotonic real clock.
  static std::int64_t realNow();

  // The real moment at which program time `t` is due.
  std::int64_t deadline(Time t) const { return anchor_.load() + toNanoseconds(t); }
  // The program time (in timer periods, with fraction) due at a real moment.
  double programTimeAt(std::int64_t realNs) const {
    return static_cast<double>(realNs - anchor_.load()) * 1e-9 * static_cast<double>(timerHz);
  }
  // The program fell behind by `lag` (the machine slept, or the process was stopped): from
  // now on program time is due that much later, instead of hurrying to catch up.
  void rebase(std::int64_t lag) { anchor_.fetch_add(lag); }

 private:
  std::atomic<std::int64_t> anchor_;  // real nanoseconds at program time 0
};

}  // namespace machine::sdl
