#include "hosts/presenter.h"

#include <algorithm>

#include "machine/screen.h"

namespace hosts {

Presenter::Presenter(machine::Display& display, std::int64_t refreshPeriod)
    : display_(display), refreshPeriod_(refreshPeriod) {}

// A picture is due when the screen changed since the one shown, or none was shown yet.
bool Presenter::wanted() const {
  return screen_ && (showAgain_ || !shownOnce_ || screen_->generation() != shownGeneration_);
}

// Shows the screen if it changed, at most once per display refresh.
void Presenter::presentIfDue(std::int64_t realNow) {
  if (!wanted() || realNow < lastPresent_ + refreshPeriod_) return;
  display_.present(*screen_);
  shownGeneration_ = screen_->generation();
  shownOnce_ = true;
  showAgain_ = false;
  lastPresent_ = realNow;
  if (firstPresent_ == 0) firstPresent_ = realNow;
}

// The deadline itself, or the next refresh when a picture waits to be shown before it.
std::int64_t Presenter::wakeBy(std::int64_t deadline) const {
  return wanted() ? std::min(deadline, lastPresent_ + refreshPeriod_) : deadline;
}

}  // namespace hosts
