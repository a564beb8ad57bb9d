// Program time and the timed events that happen in it, for every clock: a key script's keys,
// shots and close, and the keys a window stamps for the wait they arrived in.
//
// Events happen in the wait that reaches their time, in time order, those of one time in the
// order they were scheduled; program time stands at each event's own time while it happens.
#pragma once

#include <deque>
#include <functional>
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
    return events_.empty() ? machine::noLimit : events_.front().at;
  }

 private:
  struct Event {
    machine::Time at;
    std::function<void()> action;
  };
  machine::Time now_ = 0;
  std::deque<Event> events_;  // in time order, those of one time in the order scheduled
};

}  // namespace hosts
