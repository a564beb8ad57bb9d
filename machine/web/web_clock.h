// The page's clock: program time that keeps the real pace on performance.now(), and the
// events the page took from the player.
//
// Checklist of what it implements:
// - every wait advances program time by exactly its length and sleeps through the browser's
//   event loop until the real deadline (the start plus program time): no busy loop;
// - while it waits it shows the picture when the screen changed, at most once per display
//   refresh and not at all while nothing changed;
// - a key is stamped with the first whole millisecond of program time after the start of the
//   wait it arrived in, and reaches the buffer in the wait that reaches that time, in the
//   order of arrival: a recording of the stamps replays headless as the same game;
// - events of a key script happen at their program times;
// - leaving the page throws CloseRequest from the wait (at the stamp of its arrival, like a
//   key); after that no wait sleeps again, so the program ends before the page goes;
// - a program that fell far behind (a hidden tab, whose timers the browser slows down)
//   carries on from where it is instead of racing through the time it missed;
// - the clock and date of the status row read the wall clock (until the first wait: the
//   reading taken at the start); with a key script, the script's start plus program time.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "machine/backend.h"

namespace machine {
class Screen;
}

namespace machine::web {

class WebClock : public Clock {
 public:
  // `virtualStart`: the clock and date run from there with program time (a key script).
  WebClock(const LocalTime& startReading, std::optional<LocalTime> virtualStart);

  void attach(const Screen& screen, InputSink& inputs);
  // Something that happens when program time reaches `at` (a key script's events).
  void schedule(Time at, std::function<void()> action);

  Time now() const override { return now_; }
  void waitUntil(Time until) override;
  LocalTime localTime() const override;

  // The page's clock (milliseconds) at which program time `t` is due.
  double deadline(Time t) const;

 private:
  void takeEvents();
  void presentIfDue(double realNow);
  bool presentWanted() const;
  void runDueEvents(Time until);

  LocalTime start_;
  std::optional<LocalTime> virtualStart_;
  const Screen* screen_ = nullptr;
  InputSink* inputs_ = nullptr;
  double anchor_;  // page milliseconds at program time 0

  Time now_ = 0;
  bool waited_ = false;
  bool closing_ = false;
  std::multimap<std::pair<Time, long>, std::function<void()>> events_;
  long sequence_ = 0;

  std::uint64_t shownGeneration_ = 0;
  bool shownOnce_ = false;
  double lastPresent_ = -1e9;
};

}  // namespace machine::web
