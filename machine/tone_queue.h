// The one-voice tone output: its timeline of entries, the 256-entry queue and the foreground
// and background modes.
#pragma once

#include <deque>
#include <vector>

#include "machine/host.h"

namespace machine {

class ToneQueue {
 public:
  static constexpr std::size_t capacity = 256;

  explicit ToneQueue(Clock& clock);

  // Sinks that render or record the timeline (audio device, sound log).
  void addSink(AudioSink* sink);
  // One entry (frequency 0 for a silence) of `units` sound units, in the current mode:
  // foreground waits until every earlier entry has finished, then starts it and returns;
  // background queues it, waiting only while 256 entries are queued. Entries start on the
  // sound player's steps (multiples of soundUnit). An entry of 0 units is nothing.
  void play(int frequency, int units);
  // Silence at once and drop every queued entry.
  void stop();

  bool foreground() const { return foreground_; }
  void setForeground(bool on) { foreground_ = on; }
  // Program time at which the last queued entry ends (now when silent).
  Time endOfTimeline() const;
  // Entries queued or sounding at the current program time.
  std::size_t queued() const;

 private:
  void advance() const;  // forgets finished entries
  Clock& clock_;
  std::vector<AudioSink*> sinks_;
  mutable std::deque<ToneEntry> pending_;  // not yet finished
  bool foreground_ = true;
};

// playTone's conversion of clock ticks to sound units: × 32, halves away from zero,
// at most 65535. A negative (or undefined) duration fails with error 5.
int ticksToUnits(double ticks);

}  // namespace machine
