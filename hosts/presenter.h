// When a host on a real clock shows the picture: at once when the screen changed, and not at
// all while nothing changed. Changes that come faster than the display refreshes (a
// game's animation) are shown once a refresh; a change that comes a moment after a lone
// picture (a key pressed just after the clock's text turned) is not held back for the
// rest of that refresh: within any refresh two pictures may go, over a longer stretch one
// a refresh. The host's clock asks it at every turn of its wait; the host's display only
// shows what it is given.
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
  // Shows the screen if it is wanted and the pace of pictures allows one now.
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
  // The first moment at which the next picture may go: each picture moves it a refresh
  // further, but never to before the picture itself.
  std::int64_t nextAllowed_ = 0;
  std::int64_t firstPresent_ = 0;
};

}  // namespace hosts
