// The window's clock: program time that keeps the real pace, and the events of the window.
//
// Checklist of what it implements:
// - every wait advances program time by exactly its length and sleeps until the real
//   deadline (the start plus program time), in one sleep on the event queue: no busy loop,
//   no chain of short sleeps that drift; on X11 the sleep is on the X server's connection
//   itself, to the nanosecond, where SDL's own wait would round it up to the next
//   millisecond and read the window system's events twice before it sleeps (SDL's own wait
//   is kept on other window systems, and while a game controller is plugged in, whose
//   events SDL only sees by polling);
// - while it waits it handles the window's events and shows the picture when the screen
//   changed, at the pace hosts::Presenter keeps (at once, one a refresh while changes come
//   in a row) and not at all while nothing changed;
// - a key is stamped with the first whole millisecond of program time after the start of
//   the wait it arrived in, and reaches the buffer in the wait that reaches that time, in
//   the order of arrival: a recording of the stamps replays headless as the same game;
// - a held key repeats at the PC keyboard's rate, not the desktop's (hosts/key_repeat.h),
//   its repeats at their program times like script events;
// - a key wait's sleep (waitForPoll) lasts until a key comes, a held key's next repeat, the
//   clock's next text or the wait's end, not from poll to poll: a key is stamped after the
//   poll a polling loop would have been waiting after when it came, and the wait ends at
//   once, at the program time of the poll after it (a little ahead of the real clock, which
//   the next wait makes up); the clock's next text wakes the first poll whose real deadline
//   reaches it;
// - events of a key script happen at their program times, as on the virtual clock;
// - the window's close button, SIGINT, SIGTERM and SIGHUP throw CloseRequest from the wait (at the
//   stamp of their arrival, like a key); after that no wait sleeps again;
// - a program that fell far behind (a stopped process, a suspended laptop) carries on from
//   where it is instead of hurrying through the time it missed;
// - the clock and date of the status row read the wall clock; until the first wait they give
//   the reading taken at the start, the one a recording's first line holds.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "hosts/real_time_clock.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_window.h"
#include "machine/host.h"

namespace hosts::sdl {

class SdlClock : public RealTimeClock {
 public:
  // Shows pictures in `display`, whose refresh takes `refreshPeriod` nanoseconds.
  SdlClock(SdlWindow& display, std::int64_t refreshPeriod, SdlKeys& keys, RealTimeline& timeline,
           const machine::LocalTime& startReading);

  // What the window's own events and keys do (screenshots, sound, its size); told of every
  // event but the close, with the command of its keys, after full screen was toggled.
  using WindowEvents = std::function<void(const SDL_Event&, machine::pc::HostCommand)>;
  // The screen to show, where keys go, and what the window's own events do.
  void attach(const machine::Screen& screen, machine::InputSink& inputs, WindowEvents window);
  // What the host does at every turn of a wait, after the picture (its speaker's sleep, the
  // services it starts once the first picture is shown); given the real moment.
  void whileWaiting(std::function<void(std::int64_t)> chore) { chore_ = std::move(chore); }

 private:
  void handle(const SDL_Event& event);
  void drainQueue();  // the events SDL already holds
  bool nextEvent(SDL_Event& event, std::int64_t wake);
  std::int64_t realNow() const override { return monotonicNanoseconds(); }
  void sleepThrough(std::int64_t deadline) override;

  SdlWindow& display_;
  std::optional<WindowSystemConnection> connection_;  // asked for at the first wait
  SdlKeys& keys_;
  WindowEvents window_;
  std::function<void(std::int64_t)> chore_;
};

}  // namespace hosts::sdl
