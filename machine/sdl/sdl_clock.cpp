#include "machine/sdl/sdl_clock.h"

#include <algorithm>

#include "machine/failure.h"
#include "machine/key_script.h"
#include "machine/screen.h"
#include "machine/wall_clock.h"

namespace machine::sdl {
namespace {

// Behind the real deadline by more than this, the program carries on from where it is.
constexpr std::int64_t largestLag = 250'000'000;  // 0.25 s

}  // namespace

// The clock of a window run; program time 0 is when its timeline starts.
SdlClock::SdlClock(SdlWindow& window, SdlKeys& keys, SdlTimeline& timeline,
                   const LocalTime& startReading)
    : window_(window),
      keys_(keys),
      timeline_(timeline),
      start_(startReading),
      refreshPeriod_(window.refreshPeriod()) {}

// The screen shown while waiting and the keyboard the keys go to.
void SdlClock::attach(const Screen& screen, InputSink& inputs,
                      std::function<void(const std::filesystem::path&)> screenshot) {
  screen_ = &screen;
  inputs_ = &inputs;
  screenshot_ = std::move(screenshot);
}

// An event at a program time: a script's, or a key of the window stamped for its wait.
void SdlClock::schedule(Time at, std::function<void()> action) {
  events_.emplace(std::pair{at, sequence_++}, std::move(action));
}

// The status row's clock: the start's reading until the first wait, then the wall clock.
LocalTime SdlClock::localTime() const {
  return waited_ ? readWallClock() : start_;
}

// Whether the window shows something other than the screen.
bool SdlClock::presentWanted() const {
  return screen_ && (redraw_ || !shownOnce_ || screen_->generation() != shownGeneration_);
}

// Shows the screen if it changed, at most once per display refresh.
void SdlClock::presentIfDue(std::int64_t realNow) {
  if (!presentWanted() || realNow < lastPresent_ + refreshPeriod_) return;
  window_.present(*screen_);
  shownGeneration_ = screen_->generation();
  shownOnce_ = true;
  redraw_ = false;
  lastPresent_ = realNow;
  if (firstPresent_ == 0) firstPresent_ = realNow;
}

// One event of the window: the close, the window's own keys, or keys for the game.
void SdlClock::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (!closing_) {
      closing_ = true;
      schedule(nextScriptTime(now_), [] { throw CloseRequest(); });
    }
    return;
  }
  if (window_.handleEvent(event)) redraw_ = true;
  if (closing_) return;
  const Translation t = keys_.translate(event);
  switch (t.command) {
    case WindowCommand::toggleFullscreen:
      window_.toggleFullscreen();
      redraw_ = true;
      break;
    case WindowCommand::screenshot:
      if (screenshot_) screenshot_(nextScreenshotName());
      break;
    case WindowCommand::none:
      break;
  }
  if (!inputs_) return;
  const Time stamp = nextScriptTime(now_);
  for (const Key& key : t.keys) {
    schedule(stamp, [this, key] { inputs_->keyPressed(key); });
  }
}

// Handles the events SDL holds already, without asking the window system again.
void SdlClock::drainQueue() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

// Every event due by `until`, in order, each at its own program time.
void SdlClock::runDueEvents(Time until) {
  while (!events_.empty() && events_.begin()->first.first <= until) {
    auto node = events_.extract(events_.begin());
    now_ = std::max(now_, node.key().first);
    node.mapped()();
  }
}

// The one waiting point of a window run: sleep until the real deadline, handling events.
void SdlClock::waitUntil(Time until) {
  until = std::max(until, now_);
  waited_ = true;
  if (!closing_) {
    const std::int64_t deadline = timeline_.deadline(until);
    bool pumped = false;  // SDL reads the window system's events while it waits
    for (;;) {
      const std::int64_t real = SdlTimeline::realNow();
      presentIfDue(real);
      if (closing_) break;
      if (real >= deadline) {
        if (!pumped) SDL_PumpEvents();
        drainQueue();
        break;
      }
      std::int64_t wake = deadline;
      if (presentWanted()) wake = std::min(wake, lastPresent_ + refreshPeriod_);
      const std::int64_t ms =
          std::clamp<std::int64_t>((wake - real + 999'999) / 1'000'000, 1, 1'000);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) handle(event);
      pumped = true;
    }
    const std::int64_t lag = SdlTimeline::realNow() - deadline;
    if (lag > largestLag) timeline_.rebase(lag);
  }
  runDueEvents(until);
  now_ = until;
}

}  // namespace machine::sdl
