// The small interfaces a host implements for the machine: a display, a clock with its event
// source, and an audio sink, and where the host hands the player's keys. The hosts in hosts/
// (headless, sdl, web) implement them; everything in machine/ and above runs unchanged on
// each.
#pragma once

#include <functional>

#include "machine/key.h"
#include "machine/local_time.h"
#include "machine/time.h"
#include "machine/tone_entry.h"

namespace machine {

class Screen;

// Where a host hands what the player does.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void keyPressed(Key key) = 0;
};

// Where the picture is shown. When to show it is the clock's business (hosts::Presenter
// for a host on a real clock); a display only shows what it is given.
class Display {
 public:
  virtual ~Display() = default;
  // Shows this picture now, on the largest 4:3 area that fits, black while the display is
  // switched off.
  virtual void present(const Screen& screen) = 0;
  // Alt+Enter and F11: full screen on or off, where the host has one.
  virtual void toggleFullscreen() {}
};

// Renders the tone timeline. The timeline is decided by the clock; a sink only plays it.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // A new entry of the timeline (its start may lie in the future).
  virtual void schedule(const ToneEntry& entry) = 0;
  // Everything from `from` on is silent: the sounding entry is cut, later ones are dropped.
  virtual void silenceFrom(Time from) = 0;
};

// Program time and the events that arrive while the program waits.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time now() const = 0;
  // Advances program time to `until` (never backwards). In a window this sleeps until the
  // matching real deadline while handling window events and presenting the picture. Every
  // key stamped with a program time up to `until` reaches `inputs` before it returns, in the
  // order of arrival. May throw CloseRequest when the player closes the window.
  virtual void waitUntil(Time until) = 0;
  // The local date and time of day at the current program time.
  virtual LocalTime localTime() const = 0;
  // Something that happens when program time reaches `at` (a key script's events), in the
  // wait that reaches it, after what was scheduled for the same time before.
  virtual void schedule(Time at, std::function<void()> action) = 0;
  // The sleep of a key wait that polls every `quantum` from now until `limit`: advances
  // program time to a poll (now + k × quantum, k ≥ 1, at most `limit`) no later than the
  // first at which something could be new: an event has happened (a key reached the buffer),
  // or, with `shown`, the local time reads another clock text (hh:mm:ss) than `shown`. What
  // the program then sees is what the polling loop would have seen at that poll
  // (hosts/poll_wait.h works such polls out).
  virtual void waitForPoll(Time quantum, Time limit, const LocalTime* shown) = 0;
};

}  // namespace machine
