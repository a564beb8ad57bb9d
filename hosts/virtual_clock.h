// The headless clock: program time advances instantly and identically on every run.
//
// Events (keys of a script, shots, the closing of the window) are scheduled at program times
// and happen, in the order scheduled, in the wait that reaches their time. A key wait's sleep
// goes in one wait to the poll a polling loop would first see something new at: the first
// poll at or after the next event, or the first at which start + program time reads another
// second, whichever comes first (hosts/poll_wait.h).
#pragma once

#include <functional>
#include <utility>

#include "hosts/event_queue.h"
#include "hosts/poll_wait.h"
#include "machine/host.h"

namespace hosts {

class VirtualClock : public machine::Clock {
 public:
  // `start` is the local date and time at program time 0.
  explicit VirtualClock(machine::LocalTime start = {});

  machine::Time now() const override { return events_.now(); }
  void waitUntil(machine::Time until) override;
  machine::LocalTime localTime() const override;
  void schedule(machine::Time at, std::function<void()> action) override {
    events_.schedule(at, std::move(action));
  }
  // One wait, to the first poll that sees the next event or the clock's next text.
  void waitForPoll(machine::Time quantum, machine::Time limit,
                   const machine::LocalTime* shown) override;

  // Called at the start of every wait with the time it waits for (tests count waits with it).
  void onWait(std::function<void(machine::Time)> observer) { onWait_ = std::move(observer); }

 private:
  machine::LocalTime start_;
  EventQueue events_;
  std::function<void(machine::Time)> onWait_;
  mutable machine::Time readAt_ = -1;  // the program time of the last reading, in nanoseconds
  mutable std::int64_t readNs_ = 0;
  mutable machine::LocalTime reading_;
};

// Local time `t` after `start`, through the calendar (days, months and years carry).
machine::LocalTime addTime(const machine::LocalTime& start, machine::Time t);

// The first poll at which a clock that read `start` at program time 0 shows another text than
// `shown` on the status row (the limit when none does).
machine::Time firstPollShowingAnother(const PollTimes& polls, const machine::LocalTime& start,
                                      const machine::LocalTime& shown);

}  // namespace hosts
