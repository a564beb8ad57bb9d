// The timed events of every clock: their order, the program time they happen at.
#include "hosts/event_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using hosts::EventQueue;
using machine::Time;

TEST(EventQueue, EventsHappenInTimeOrderThenInTheOrderScheduledEachAtItsOwnTime) {
  EventQueue queue;
  std::vector<std::pair<int, Time>> seen;
  // Makes an event that records its number with the queue's time while it runs. n is copied
  // because the parameter is gone before the event runs; seen and queue are shared by reference.
  const auto note = [&](int n) { return [&, n] { seen.push_back({n, queue.now()}); }; };
  queue.schedule(300, note(3));
  queue.schedule(100, note(1));
  queue.schedule(300, note(4));
  queue.schedule(200, note(2));
  // Stops between events: both events at 300 stay queued, yet the time still moves on to 250.
  queue.runDue(250);
  EXPECT_EQ(seen, (std::vector<std::pair<int, Time>>{{1, 100}, {2, 200}}));
  EXPECT_EQ(queue.now(), 250);
  queue.runDue(300);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2], (std::pair<int, Time>{3, 300}));
  EXPECT_EQ(seen[3], (std::pair<int, Time>{4, 300}));
}

TEST(EventQueue, TimeNeverGoesBackAndAnEventLateForItsTimeHappensNow) {
  EventQueue queue;
  queue.runDue(500);
  queue.runDue(100);
  EXPECT_EQ(queue.now(), 500);
  Time at = -1;
  queue.schedule(200, [&] { at = queue.now(); });  // scheduled for a time already past
  queue.runDue(500);
  EXPECT_EQ(at, 500);
}

TEST(EventQueue, AnEventThatThrowsLeavesTimeAtItsOwnAndTheRestForLater) {
  EventQueue queue;
  bool later = false;
  queue.schedule(100, [] { throw std::runtime_error("closed"); });
  queue.schedule(150, [&] { later = true; });
  EXPECT_THROW(queue.runDue(1000), std::runtime_error);
  EXPECT_EQ(queue.now(), 100);
  EXPECT_FALSE(later);
  // This second run does not throw again, so the failed event left the queue before or as it
  // failed, and only the one at 150 remains.
  queue.runDue(1000);
  EXPECT_TRUE(later);
  EXPECT_EQ(queue.now(), 1000);
}

}  // namespace
