// Program time and the timed events that happen in it, for every clock: a key script's keys,
// shots and close, and the keys a window stamps for the wait they arrived in.
//
// Events happen in the wait that reaches their time, in time order, those of one time in the
// order they were scheduled; program time stands at each event's own time while it happens.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "machine/host.h"
#include "machine/time.h"

namespace hosts {

class EventQueue {
 public:
  machine::Time now() const { return now_; }
  // Something that happens when program time reaches `at`.
  void schedule(machine::Time at, std::function<void()> action);
  // Runs every event due by `until`, then stands at `until` (never moving backwards). An
  // event that throws leaves program time at its own time.
  void runDue(machine::Time until);
  // The time of the next event, noLimit when none is scheduled.
  machine::Time nextEventTime() const {
    return events_.empty() ? machine::noLimit : events_.begin()->first.first;
  }

 private:
  machine::Time now_ = 0;
  std::multimap<std::pair<machine::Time, long>, std::function<void()>> events_;
  long sequence_ = 0;
};

}  // namespace hosts
