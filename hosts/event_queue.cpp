#include "hosts/event_queue.h"

#include <algorithm>

namespace hosts {

// An event at a program time, after those scheduled for the same time before it.
void EventQueue::schedule(machine::Time at, std::function<void()> action) {
  events_.emplace(std::pair{at, sequence_++}, std::move(action));
}

// The events of one wait, each at its own program time.
void EventQueue::runDue(machine::Time until) {
  while (!events_.empty() && events_.begin()->first.first <= until) {
    auto node = events_.extract(events_.begin());
    now_ = std::max(now_, node.key().first);
    node.mapped()();
  }
  now_ = std::max(now_, until);
}

}  // namespace hosts
