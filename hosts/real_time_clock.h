// What every clock on the real pace shares: program time and its timed events, the held key's
// repeats, the stamps of keys that arrive while the program waits, and the two waits built on
// one sleep. A host adds its own sleep (which takes in its events and shows the picture), its
// reading of the monotonic real clock, and where its status row's clock comes from.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "hosts/event_queue.h"
#include "hosts/key_repeat.h"
#include "hosts/poll_wait.h"
#include "hosts/real_timeline.h"
#include "machine/host.h"

namespace hosts {

class RealTimeClock : public machine::Clock {
 public:
  machine::Time now() const override { return events_.now(); }
  void schedule(machine::Time at, std::function<void()> action) override {
    events_.schedule(at, std::move(action));
  }
  void waitUntil(machine::Time until) override;
  void waitForPoll(machine::Time quantum, machine::Time limit,
                   const machine::LocalTime* shown) override;

 protected:
  explicit RealTimeClock(RealTimeline& timeline) : timeline_(timeline) {}

  // Nanoseconds of the host's monotonic real clock.
  virtual std::int64_t realNow() const = 0;
  // Sleeps until the real moment `deadline`, taking in the host's events and showing the
  // picture; in a key wait's sleep, only until an event arrives (`wokenSince` tells).
  virtual void sleepThrough(std::int64_t deadline) = 0;
  // The first poll whose clock text is not `shown`: on the wall clock, unless the host's
  // status row runs on another.
  virtual machine::Time firstPollShowingAnother(const PollTimes& polls,
                                                const machine::LocalTime& shown) const;

  // In a key wait's sleep, whether an event came due sooner than `nextBefore`, the queue's
  // next event when the host last looked.
  bool wokenSince(machine::Time nextBefore) const {
    return polls_ && events_.nextEventTime() < nextBefore;
  }
  // The program time at which a key or a close that arrives now happens: after the start of
  // the wait running; in a key wait's sleep, after the poll a polling loop would be waiting
  // after.
  machine::Time stamp() const;
  // The player closed the window or left the page: the program is asked once to close, at
  // the program time of `stamp()`.
  void requestClose();
  // Keys that reach the buffer at `at`.
  void pressKeys(machine::Time at, std::span<const machine::Key> keys);
  // A key (`keys`, none for the break key) went down at `stamp` and is the one that repeats;
  // the old one's repeats up to that moment are handed over first.
  void pressHeldKey(int id, machine::Time stamp, std::span<const machine::Key> keys,
                    bool awaitsText);
  // Key `id` came up now.
  void releaseHeldKey(int id);
  // The held key's repeats up to `until`, each reaching the buffer at its time.
  void repeatUpTo(machine::Time until);

  RealTimeline& timeline_;
  machine::InputSink* inputs_ = nullptr;
  EventQueue events_;
  KeyRepeat repeat_;
  bool waited_ = false;
  bool closing_ = false;

 private:
  // The one sleep of every wait; returns the program time the wait ends at.
  machine::Time sleepUntil(machine::Time until);

  machine::Time waitingUntil_ = 0;    // the end of the wait going on
  const PollTimes* polls_ = nullptr;  // during a key wait's sleep
};

}  // namespace hosts
