// What every clock on the real pace shares: program time and its timed events, the picture
// shown when it changed (at most once a refresh), the held key's repeats, the stamps of keys
// that arrive while the program waits, the status row's clock, and the two waits built on one
// sleep. A host adds only its own sleep (which takes in its events and hands them over through
// keyDown, keyUp, textTyped, keysPressed and requestClose), its reading of the monotonic real
// clock, and, if its status row runs on another clock, firstPollShowingAnother and localTime.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "hosts/event_queue.h"
#include "hosts/key_repeat.h"
#include "hosts/poll_wait.h"
#include "hosts/presenter.h"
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
  // The status row's clock: the reading taken at the start until the first wait, then the
  // wall clock.
  machine::LocalTime localTime() const override;

  // The screen to show while waiting and where the keys go.
  void attach(const machine::Screen& screen, machine::InputSink& inputs);
  // The real moment of the first picture shown (0 before), for the start-up figure.
  std::int64_t firstPresent() const { return presenter_.firstPresent(); }

 protected:
  // Shows pictures on `display`, whose refresh takes `refreshPeriod` nanoseconds; the status
  // row's clock reads `startReading` until the first wait.
  RealTimeClock(RealTimeline& timeline, machine::Display& display, std::int64_t refreshPeriod,
                const machine::LocalTime& startReading);

  // Nanoseconds of the host's monotonic real clock.
  virtual std::int64_t realNow() const = 0;
  // Sleeps until the real moment `deadline`, taking in the host's events and showing the
  // picture (`presentIfDue`, waking by `wakeBy`); in a key wait's sleep, only until an event
  // arrives (`wokenSince` tells).
  virtual void sleepThrough(std::int64_t deadline) = 0;
  // The first poll whose clock text is not `shown`: on the wall clock, unless the host's
  // status row runs on another.
  virtual machine::Time firstPollShowingAnother(const PollTimes& polls,
                                                const machine::LocalTime& shown) const;

  // What the host's events do, each at the program time of its arrival (`stamp()`):
  // Key `id` (the host's name for it) went down, not by the host's own repeat: its keys reach
  // the buffer and it is the key that repeats; `awaitsText` when its character comes with the
  // text that follows.
  void keyDown(int id, std::span<const machine::Key> keys, bool awaitsText);
  // Key `id` came up.
  void keyUp(int id);
  // Text that the host's text input typed; the held key repeats it if it awaited it.
  void textTyped(std::span<const machine::Key> keys);
  // Keys that neither repeat nor come up (a game controller's buttons).
  void keysPressed(std::span<const machine::Key> keys);
  // The player closed the window or left the page: the program is asked once to close.
  void requestClose();
  // The window system lost the picture, or the display changed: show it whole at once.
  void showAgain() { presenter_.showAgain(); }

  // For the host's sleep: the picture shown when due, the real moment to wake by for it.
  void presentIfDue(std::int64_t real) { presenter_.presentIfDue(real); }
  std::int64_t wakeBy(std::int64_t deadline) const { return presenter_.wakeBy(deadline); }
  // The next event's program time, and whether one came due sooner than `nextBefore` (the
  // next event when the host last looked) in a key wait's sleep.
  machine::Time nextEventTime() const { return events_.nextEventTime(); }
  bool wokenSince(machine::Time nextBefore) const {
    return polls_ && events_.nextEventTime() < nextBefore;
  }
  // The program time at which something that arrives now happens: after the start of the
  // wait running; in a key wait's sleep, after the poll a polling loop would be waiting after.
  machine::Time stamp() const;
  // After a close was asked for, no wait sleeps again.
  bool closing() const { return closing_; }
  // Whether the program has waited yet (until then the clock reads the start's reading).
  bool waited() const { return waited_; }

 private:
  // The one sleep of every wait; returns the program time the wait ends at.
  machine::Time sleepUntil(machine::Time until);
  // Keys that reach the buffer at `at`.
  void pressKeys(machine::Time at, std::span<const machine::Key> keys);
  // The held key's repeats up to `until`, each reaching the buffer at its time.
  void repeatUpTo(machine::Time until);
  // Whether keys go to the game now.
  bool takesKeys() const { return inputs_ && !closing_; }

  RealTimeline& timeline_;
  Presenter presenter_;
  machine::LocalTime start_;
  machine::InputSink* inputs_ = nullptr;
  EventQueue events_;
  KeyRepeat repeat_;
  bool waited_ = false;
  bool closing_ = false;
  machine::Time waitingUntil_ = 0;    // the end of the wait going on
  const PollTimes* polls_ = nullptr;  // during a key wait's sleep
};

}  // namespace hosts
