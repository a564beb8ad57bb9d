#include "hosts/sdl/short_slices.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace hosts::sdl {

#if defined(__linux__)
namespace {

// The kernel's struct sched_attr (sched_setattr(2)); glibc 2.36 has no wrapper for it.
struct SchedulingAttributes {
  std::uint32_t size = sizeof(SchedulingAttributes);
  std::uint32_t policy = SCHED_OTHER;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;  // for SCHED_OTHER, the slice asked for (ns; 0.1 to 100 ms)
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
};

// A tenth of a millisecond, the shortest the kernel gives: the longest a wake-up of the
// window runs (a tick's picture) is about that.
constexpr std::uint64_t sliceNanoseconds = 100'000;

}  // namespace

bool askForShortSlices() {
  if (sched_getscheduler(0) != SCHED_OTHER) return false;  // a policy of its own is kept
  SchedulingAttributes attributes;
  errno = 0;
  attributes.nice = getpriority(PRIO_PROCESS, 0);  // the thread's own nice value is kept
  if (errno != 0) return false;
  attributes.runtime = sliceNanoseconds;
  return syscall(SYS_sched_setattr, 0, &attributes, 0u) == 0;
}
#else
bool askForShortSlices() {
  return false;
}
#endif

}  // namespace hosts::sdl
