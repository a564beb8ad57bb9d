#include "machine/tone_queue.h"

#include <algorithm>
#include <cmath>

#include "machine/failure.h"

namespace machine {

namespace {

// The sound player's first step at or after `t`: entries only ever start on a step.
Time nextStep(Time t) {
  return (t + soundUnit - 1) / soundUnit * soundUnit;
}

Time endOf(const ToneEntry& entry) {
  return entry.start + static_cast<Time>(entry.units) * soundUnit;
}

}  // namespace

ToneQueue::ToneQueue(Clock& clock) : clock_(clock) {}

// A device or a log that follows every entry of the timeline from now on.
void ToneQueue::addSink(AudioSink* sink) {
  sinks_.push_back(sink);
}

// Drops the entries that have finished sounding by the current program time.
void ToneQueue::advance() const {
  const Time now = clock_.now();
  while (!pending_.empty() && endOf(pending_.front()) <= now) pending_.pop_front();
}

// When the sound output falls silent if nothing more is queued.
Time ToneQueue::endOfTimeline() const {
  advance();
  return pending_.empty() ? clock_.now() : endOf(pending_.back());
}

std::size_t ToneQueue::queued() const {
  advance();
  return pending_.size();
}

// One tone or silence of the game. In foreground mode the program is held up until everything
// before it has sounded and the entry starts; in background mode it is queued behind them and
// the program goes on, held up only while the queue is full. An entry of no length is nothing.
void ToneQueue::play(int frequency, int units) {
  if (units <= 0) return;
  if (!foreground_) {
    while (queued() >= capacity) clock_.waitUntil(endOf(pending_.front()));
  }
  if (foreground_) {
    // Step by step with the sound player, so that a break, which empties the queue, leaves
    // nothing to wait for: the entry then starts at the player's first step after it.
    for (Time end = endOfTimeline(); end > clock_.now(); end = endOfTimeline()) {
      clock_.waitUntil(std::min(end, nextStep(clock_.now() + 1)));
    }
  }
  const Time start = std::max(nextStep(clock_.now()), endOfTimeline());
  if (foreground_ && start > clock_.now()) clock_.waitUntil(start);
  const ToneEntry entry{start, frequency, units, foreground_};
  pending_.push_back(entry);
  for (AudioSink* sink : sinks_) sink->schedule(entry);
}

// The break key and a duration of 0: silence at once, nothing left to sound.
void ToneQueue::stop() {
  const Time now = clock_.now();
  for (AudioSink* sink : sinks_) sink->silenceFrom(now);
  pending_.clear();
}

// playTone's clock ticks as sound units. A negative or undefined duration is a bad argument
// (error 5); past 65535 units the length stays at 65535.
int ticksToUnits(double ticks) {
  if (!(ticks >= 0)) raise(5);
  const double units = std::round(ticks * 32);
  return units >= 65535 ? 65535 : static_cast<int>(units);
}

}  // namespace machine
