#include "hosts/event_queue.h"

#include <algorithm>

namespace hosts {

// An event at a program time, after those scheduled for the same time before it.
void EventQueue::schedule(machine::Time at, std::function<void()> action) {
  const auto after =
      events_.empty() || events_.back().at <= at
          ? events_.end()
          : std::upper_bound(events_.begin(), events_.end(), at,
                             [](machine::Time t, const Event& e) { return t < e.at; });
  events_.insert(after, Event{at, std::move(action)});
}

// The events of one wait, each at its own program time.
void EventQueue::runDue(machine::Time until) {
  while (!events_.empty() && events_.front().at <= until) {
    Event event = std::move(events_.front());
    events_.pop_front();
    now_ = std::max(now_, event.at);
    event.action();
  }
  now_ = std::max(now_, until);
}

}  // namespace hosts
