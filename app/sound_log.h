// The sound log: every entry of the tone timeline that actually started, one line each,
// `start_units frequency_or_0 units fg|bg`, the start in sound units since the program began.
//
// An entry is known to have started only once the timeline has moved past its start: the log
// holds the entries it is told about and writes them when a later silence, a later foreground
// entry or the end of the program shows they sounded, and drops those a silence cancelled
// first. Since the tone queue never holds more than 256 unfinished entries, anything older
// than that has sounded, so the log holds at most that many.
#pragma once

#include <deque>
#include <functional>
#include <string_view>

#include "machine/host.h"

namespace app {

class SoundLog : public machine::AudioSink {
 public:
  // Each line goes to `write`; `flush` (if any) hands what was written to the system whenever
  // the log has caught up with the timeline.
  explicit SoundLog(std::function<void(std::string_view)> write, std::function<void()> flush = {});

  void schedule(const machine::ToneEntry& entry) override;
  void silenceFrom(machine::Time from) override;
  // The end of the program at `now`: writes the entries started before it, drops the rest.
  void finish(machine::Time now);

 private:
  void writeStartedBefore(machine::Time t);
  void write(const machine::ToneEntry& entry);
  std::function<void(std::string_view)> out_;
  std::function<void()> flush_;
  std::deque<machine::ToneEntry> held_;  // told about, not yet known to have started
};

}  // namespace app
