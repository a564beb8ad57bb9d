#include "app/sound_log.h"

#include <string>
#include <utility>

#include "machine/tone_queue.h"

namespace app {

SoundLog::SoundLog(std::function<void(std::string_view)> write, std::function<void()> flush)
    : out_(std::move(write)), flush_(std::move(flush)) {}

// A new entry of the timeline. A foreground entry is made at its own start, so everything
// before it has started; and beyond the queue's 256 entries the oldest have surely sounded.
void SoundLog::schedule(const machine::ToneEntry& entry) {
  if (entry.foreground) writeStartedBefore(entry.start);
  held_.push_back(entry);
  while (held_.size() > machine::ToneQueue::capacity) {
    write(held_.front());
    held_.pop_front();
  }
}

// The break key or a stopped tone: what started before `from` sounded, the entry sounding
// then only up to `from` (the player steps it had begun), the rest never will.
void SoundLog::silenceFrom(machine::Time from) {
  for (machine::ToneEntry& entry : held_) {
    const machine::Time sounded = from - entry.start;
    if (sounded > 0 && sounded < static_cast<machine::Time>(entry.units) * machine::soundUnit) {
      entry.units = static_cast<int>((sounded + machine::soundUnit - 1) / machine::soundUnit);
    }
  }
  finish(from);
}

void SoundLog::finish(machine::Time now) {
  writeStartedBefore(now);
  held_.clear();
  if (flush_) flush_();
}

void SoundLog::writeStartedBefore(machine::Time t) {
  while (!held_.empty() && held_.front().start < t) {
    write(held_.front());
    held_.pop_front();
  }
}

void SoundLog::write(const machine::ToneEntry& entry) {
  out_(std::to_string(entry.start / machine::soundUnit) + ' ' + std::to_string(entry.frequency) +
       ' ' + std::to_string(entry.units) + (entry.foreground ? " fg\n" : " bg\n"));
}

}  // namespace app
