// When a host on a real clock shows the picture: within one display refresh of a change of
// the screen, at most once per refresh, and not at all while nothing changed. The host's
// clock asks it at every turn of its wait; the host's display only shows what it is given.
#pragma once

#include <cstdint>

#include "machine/host.h"

namespace hosts {

class Presenter {
 public:
  // Shows pictures on `display`, whose refresh takes `refreshPeriod` nanoseconds.
  Presenter(machine::Display& display, std::int64_t refreshPeriod);

  // The screen to show (nothing is shown before).
  void attach(const machine::Screen& screen) { screen_ = &screen; }
  // The display lost its picture or changed its shape (resized, uncovered, full screen):
  // the screen is shown again even though it did not change.
  void showAgain() { showAgain_ = true; }
  // Whether the display shows something other than the screen.
  bool wanted() const;
  // Shows the screen if it is wanted and a refresh has passed since the last picture.
  void presentIfDue(std::int64_t realNow);
  // The real moment by which a wait that ends at `deadline` must wake to show the picture.
  std::int64_t wakeBy(std::int64_t deadline) const;
  // The real moment of the first picture shown (0 before), for the start-up figure.
  std::int64_t firstPresent() const { return firstPresent_; }

 private:
  machine::Display& display_;
  std::int64_t refreshPeriod_;
  const machine::Screen* screen_ = nullptr;
  std::uint64_t shownGeneration_ = 0;
  bool shownOnce_ = false;
  bool showAgain_ = true;
  std::int64_t lastPresent_ = 0;
  std::int64_t firstPresent_ = 0;
};

}  // namespace hosts
