// Program time against the real clock, for a host that keeps the real pace (the window, a
// browser page): the clock sleeps until the real deadline of each wait, and the speaker
// renders the tone timeline at the program time the player is hearing.
//
// Real time is in nanoseconds of the host's monotonic clock, which no change of the wall
// clock disturbs (monotonicNanoseconds() here; performance.now() in a page). The timeline
// only computes: the host reads its clock and passes the readings in. Its link to real time
// may be read from another thread (an audio callback) while the clock moves it.
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/time.h"

namespace hosts {

// Nanoseconds of the monotonic clock of this process.
std::int64_t monotonicNanoseconds();

class RealTimeline {
 public:
  // Program time 0 is at the real moment `realStart`.
  explicit RealTimeline(std::int64_t realStart) : anchor_(realStart) {}

  // The program starts (again) at `realNow`: program time 0 is due then.
  void restart(std::int64_t realNow) { anchor_.store(realNow); }
  // The real moment at which program time `t` is due.
  std::int64_t deadline(machine::Time t) const {
    return anchor_.load() + machine::toNanoseconds(t);
  }
  // The program time (in timer periods, with fraction) due at a real moment.
  double programTimeAt(std::int64_t realNow) const;
  // A wait meant to end at `deadline` ended at `realNow`. A program that fell far behind (a
  // stopped process, a suspended laptop) carries on from where it is: from now on program
  // time is due that much later, instead of hurrying through the time it missed.
  void keepUp(std::int64_t deadline, std::int64_t realNow);

  // Behind its deadline by more than this, the program carries on from where it is.
  static constexpr std::int64_t largestLag = 250'000'000;  // 0.25 s

 private:
  std::atomic<std::int64_t> anchor_;  // the real moment of program time 0
};

}  // namespace hosts
