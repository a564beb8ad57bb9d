// The page's clock: program time that keeps the real pace on performance.now(), and the
// events the page took from the player.
//
// Checklist of what it implements:
// - every wait advances program time by exactly its length and sleeps through the browser's
//   event loop until the real deadline: no busy loop; the page wakes it early for an event;
// - while it waits it shows the picture when the screen changed, at the pace hosts::Presenter
//   keeps (at once, one a refresh while changes come in a row) and not at all while nothing
//   changed, and again when the canvas changed size;
// - a key is stamped with the first whole millisecond of program time after the start of the
//   wait it arrived in and reaches the buffer in the wait that reaches that time, in the
//   order of arrival: a recording of the stamps replays headless as the same game;
// - a key wait's sleep (waitForPoll) lasts until a key comes, a held key's next repeat, the
//   clock's next text or the wait's end, not from poll to poll: a key is stamped after the
//   poll a polling loop would have been waiting after when it came, and the wait ends at
//   once, at the program time of the poll after it; the clock's next text wakes the first
//   poll that shows it (on the wall clock, or on the key script's virtual clock);
// - a key that is a command of the host's own (the volume keys) goes to the page, held ones
//   again at each of the browser's repeats; it gives the game nothing;
// - the browser's own repeats of a held key give nothing: the key pressed last repeats at
//   the PC's rate (hosts/key_repeat.h), its repeats at their program times like keys,
//   until it comes up (or the page loses the keyboard);
// - events of a key script happen at their program times;
// - leaving the page throws CloseRequest from the wait (at the stamp of its arrival, like a
//   key); after that no wait sleeps again, so the program ends before the page goes;
// - a program that fell far behind (a hidden tab, whose timers the browser slows down)
//   carries on from where it is instead of racing through the time it missed;
// - the clock and date of the status row read the wall clock (until the first wait: the
//   reading taken at the start); with a key script, the script's start plus program time.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "hosts/real_time_clock.h"
#include "machine/host.h"

namespace hosts::web {

struct PageEvent;

class WebClock : public RealTimeClock {
 public:
  // Shows pictures on `display`; `virtualStart`: the clock and date run from there with
  // program time (a key script), as in a headless run of it.
  WebClock(machine::Display& display, RealTimeline& timeline,
           const machine::LocalTime& startReading, std::optional<machine::LocalTime> virtualStart);

  // The screen to show, where keys go, and what a shot asked for by the page does.
  void attach(const machine::Screen& screen, machine::InputSink& inputs,
              std::function<void(const std::filesystem::path&)> shoot);

  machine::LocalTime localTime() const override;

 private:
  void takeEvents();
  void handle(const PageEvent& event);
  void followHeldKey(const PageEvent& event, std::span<const machine::Key> keys,
                     machine::Time stamp);
  std::int64_t realNow() const override;
  void sleepThrough(std::int64_t deadline) override;
  // The status row's clock of a key script runs on the script's virtual start.
  machine::Time firstPollShowingAnother(const PollTimes& polls,
                                        const machine::LocalTime& shown) const override;

  std::optional<machine::LocalTime> virtualStart_;
  std::function<void(const std::filesystem::path&)> shoot_;
};

}  // namespace hosts::web
