// What every clock on the real pace shares: program time and its timed events, the held key's
// repeats, the stamps of keys that arrive while the program waits, and the two waits built on
// one sleep. A host adds its own sleep (which takes in its events and shows the picture), its
// reading of the monotonic real clock, and where its status row's clock comes from.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "machine/backend.h"
#include "machine/event_queue.h"
#include "machine/key_repeat.h"
#include "machine/poll_wait.h"
#include "machine/real_timeline.h"

namespace machine {

class RealTimeClock : public Clock {
 public:
  Time now() const override { return events_.now(); }
  void schedule(Time at, std::function<void()> action) override {
    events_.schedule(at, std::move(action));
  }
  void waitUntil(Time until) override;
  void waitForPoll(Time quantum, Time limit, const LocalTime* shown) override;

 protected:
  explicit RealTimeClock(RealTimeline& timeline) : timeline_(timeline) {}

  // Nanoseconds of the host's monotonic real clock.
  virtual std::int64_t realNow() const = 0;
  // Sleeps until the real moment `deadline`, taking in the host's events and showing the
  // picture; in a key wait's sleep, only until an event arrives (`wokenSince` tells).
  virtual void sleepThrough(std::int64_t deadline) = 0;
  // The first poll whose clock text is not `shown`: on the wall clock, unless the host's
  // status row runs on another.
  virtual Time firstPollShowingAnother(const PollTimes& polls, const LocalTime& shown) const;

  // In a key wait's sleep, whether an event came due sooner than `nextBefore`, the queue's
  // next event when the host last looked.
  bool wokenSince(Time nextBefore) const { return polls_ && events_.nextEventTime() < nextBefore; }
  // The program time at which a key or a close that arrives now happens: after the start of
  // the wait running; in a key wait's sleep, after the poll a polling loop would be waiting
  // after.
  Time stamp() const;
  // The player closed the window or left the page: the program is asked once to close, at
  // the program time of `stamp()`.
  void requestClose();
  // Keys that reach the buffer at `at`.
  void pressKeys(Time at, std::span<const Key> keys);
  // A key (`keys`, none for the break key) went down at `stamp` and is the one that repeats;
  // the old one's repeats up to that moment are handed over first.
  void pressHeldKey(int id, Time stamp, std::span<const Key> keys, bool awaitsText);
  // Key `id` came up now.
  void releaseHeldKey(int id);
  // The held key's repeats up to `until`, each reaching the buffer at its time.
  void repeatUpTo(Time until);

  RealTimeline& timeline_;
  InputSink* inputs_ = nullptr;
  EventQueue events_;
  KeyRepeat repeat_;
  bool waited_ = false;
  bool closing_ = false;

 private:
  // The one sleep of every wait; returns the program time the wait ends at.
  Time sleepUntil(Time until);

  Time waitingUntil_ = 0;             // the end of the wait going on
  const PollTimes* polls_ = nullptr;  // during a key wait's sleep
};

}  // namespace machine
