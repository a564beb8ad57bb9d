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

// Shows the screen if it changed, as the pace of pictures allows: a picture after a quiet
// spell leaves the next one free to follow at once; pictures in a row go a refresh apart.
void Presenter::presentIfDue(std::int64_t realNow) {
  if (!wanted() || realNow < nextAllowed_) return;
  display_.present(*screen_);
  shownGeneration_ = screen_->generation();
  shownOnce_ = true;
  showAgain_ = false;
  nextAllowed_ = std::max(nextAllowed_ + refreshPeriod_, realNow);
  if (firstPresent_ == 0) firstPresent_ = realNow;
}

// The deadline itself, or the moment the next picture may go when one waits before it.
std::int64_t Presenter::wakeBy(std::int64_t deadline) const {
  return wanted() ? std::min(deadline, nextAllowed_) : deadline;
}

}  // namespace hosts
