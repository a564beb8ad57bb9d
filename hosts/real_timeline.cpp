#include "hosts/real_timeline.h"

#include <chrono>

namespace hosts {

// The monotonic real clock, which no change of the wall clock disturbs.
std::int64_t monotonicNanoseconds() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Where the player is in program time at a real moment.
double RealTimeline::programTimeAt(std::int64_t realNow) const {
  return static_cast<double>(realNow - anchor_.load()) * 1e-9 *
         static_cast<double>(machine::timerHz);
}

// A long stop is not made up for: program time resumes from the moment the wait ended.
void RealTimeline::keepUp(std::int64_t deadline, std::int64_t realNow) {
  const std::int64_t lag = realNow - deadline;
  if (lag > largestLag) anchor_.fetch_add(lag);
}

}  // namespace hosts
