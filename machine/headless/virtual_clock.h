// The headless clock: program time advances instantly and identically on every run.
//
// Events (keys of a script, shots, the closing of the window) are scheduled at program times
// and happen, in the order scheduled, in the wait that reaches their time. A key wait's sleep
// goes in one wait to the poll a polling loop would first see something new at: the first
// poll at or after the next event, or the first at which start + program time reads another
// second, whichever comes first (machine/poll_wait.h).
#pragma once

#include <functional>
#include <utility>

#include "machine/backend.h"
#include "machine/event_queue.h"
#include "machine/poll_wait.h"

namespace machine::headless {

class VirtualClock : public Clock {
 public:
  // `start` is the local date and time at program time 0.
  explicit VirtualClock(LocalTime start = {});

  Time now() const override { return events_.now(); }
  void waitUntil(Time until) override;
  LocalTime localTime() const override;
  void schedule(Time at, std::function<void()> action) override {
    events_.schedule(at, std::move(action));
  }
  // One wait, to the first poll that sees the next event or the clock's next text.
  void waitForPoll(Time quantum, Time limit, const LocalTime* shown) override;

  // The display that sees the picture at every waiting point where it changed.
  void setDisplay(Display* display, const Screen* screen) {
    display_ = display;
    screen_ = screen;
  }
  // Called at the start of every wait with the time it waits for (tests count waits with it).
  void onWait(std::function<void(Time)> observer) { onWait_ = std::move(observer); }

 private:
  LocalTime start_;
  EventQueue events_;
  Display* display_ = nullptr;
  const Screen* screen_ = nullptr;
  std::function<void(Time)> onWait_;
};

// Local time `t` after `start`, through the calendar (days, months and years carry).
LocalTime addTime(const LocalTime& start, Time t);

// The first poll at which a clock that read `start` at program time 0 shows another text than
// `shown` on the status row (the limit when none does).
Time firstPollShowingAnother(const PollTimes& polls, const LocalTime& start,
                             const LocalTime& shown);

}  // namespace machine::headless
