#include "machine/headless/sound_log.h"

#include <string>
#include <utility>

#include "machine/tone_queue.h"

namespace machine::headless {

SoundLog::SoundLog(std::function<void(std::string_view)> write, std::function<void()> flush)
    : out_(std::move(write)), flush_(std::move(flush)) {}

// A new entry of the timeline. A foreground entry is made at its own start, so everything
// before it has started; and beyond the queue's 256 entries the oldest have surely sounded.
void SoundLog::schedule(const ToneEntry& entry) {
  if (entry.foreground) writeStartedBefore(entry.start);
  held_.push_back(entry);
  while (held_.size() > ToneQueue::capacity) {
    write(held_.front());
    held_.pop_front();
  }
}

// The break key or a stopped tone: what started before `from` sounded, the entry sounding
// then only up to `from` (the player steps it had begun), the rest never will.
void SoundLog::silenceFrom(Time from) {
  for (ToneEntry& entry : held_) {
    const Time sounded = from - entry.start;
    if (sounded > 0 && sounded < static_cast<Time>(entry.units) * soundUnit) {
      entry.units = static_cast<int>((sounded + soundUnit - 1) / soundUnit);
    }
  }
  finish(from);
}

void SoundLog::finish(Time now) {
  writeStartedBefore(now);
  held_.clear();
  if (flush_) flush_();
}

void SoundLog::writeStartedBefore(Time t) {
  while (!held_.empty() && held_.front().start < t) {
    write(held_.front());
    held_.pop_front();
  }
}

void SoundLog::write(const ToneEntry& entry) {
  out_(std::to_string(entry.start / soundUnit) + ' ' + std::to_string(entry.frequency) + ' ' +
       std::to_string(entry.units) + (entry.foreground ? " fg\n" : " bg\n"));
}

}  // namespace machine::headless
