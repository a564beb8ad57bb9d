#include "machine/sdl/sdl_timeline.h"

#include <chrono>

namespace machine::sdl {

// The monotonic real clock, which no change of the wall clock disturbs.
std::int64_t SdlTimeline::realNow() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace machine::sdl
