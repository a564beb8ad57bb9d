#include "hosts/web/web_clock.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/virtual_clock.h"
#include "hosts/web/page.h"
#include "hosts/web/web_keys.h"

namespace hosts::web {

namespace {

// The browser draws at the display's rate; one picture a refresh is all it can show.
constexpr std::int64_t refreshPeriod = 1'000'000'000 / 60;

// The page's name for a key, by its position.
int keyId(std::string_view code) {
  return static_cast<int>(std::hash<std::string_view>{}(code));
}

}  // namespace

WebClock::WebClock(machine::Display& display, RealTimeline& timeline,
                   const machine::LocalTime& startReading,
                   std::optional<machine::LocalTime> virtualStart)
    : RealTimeClock(timeline, display, refreshPeriod, startReading), virtualStart_(virtualStart) {}

void WebClock::attach(const machine::Screen& screen, machine::InputSink& inputs,
                      std::function<void(const std::filesystem::path&)> shoot) {
  RealTimeClock::attach(screen, inputs);
  shoot_ = std::move(shoot);
}

machine::LocalTime WebClock::localTime() const {
  if (virtualStart_) return hosts::addTime(*virtualStart_, now());
  return RealTimeClock::localTime();
}

// One event of the page: leaving it, a new canvas size, a shot, or keys for the game.
void WebClock::handle(const PageEvent& e) {
  switch (e.kind) {
    case PageEvent::Kind::leave:
      requestClose();
      return;
    case PageEvent::Kind::redraw:
      showAgain();
      return;
    case PageEvent::Kind::shot:
      if (shoot_) schedule(stamp(), [this, name = e.text] { shoot_(name); });
      return;
    case PageEvent::Kind::keyDown: {
      const machine::pc::KeyMeaning m = keyDownMeaning({e.code, e.text, e.modifiers, e.repeat});
      page::hostCommand(m.command);
      // The browser's own repeats give the game nothing: the clock repeats a held key itself.
      if (!e.repeat) keyDown(keyId(e.code), m.keys, false);
      return;
    }
    case PageEvent::Kind::keyUp:
      keyUp(keyId(e.code));
      return;
    case PageEvent::Kind::text:
      textTyped(typedTextKeys(e.text));
      return;
    case PageEvent::Kind::gamepadButton:
      keysPressed(gamepadButtonKeys(e.button));
      return;
    case PageEvent::Kind::none:
      return;
  }
}

void WebClock::takeEvents() {
  for (PageEvent e = page::takeEvent(); e.kind != PageEvent::Kind::none; e = page::takeEvent())
    handle(e);
}

// The first poll whose clock text is not `shown`: on the script's virtual clock as in a
// headless run, else on the wall clock.
machine::Time WebClock::firstPollShowingAnother(const PollTimes& polls,
                                                const machine::LocalTime& shown) const {
  if (!virtualStart_) return RealTimeClock::firstPollShowingAnother(polls, shown);
  return hosts::firstPollShowingAnother(polls, *virtualStart_, shown);
}

std::int64_t WebClock::realNow() const {
  return page::nanoseconds();
}

// The one sleep of the page, through the browser's event loop.
void WebClock::sleepThrough(std::int64_t deadline) {
  for (;;) {
    const machine::Time next = nextEventTime();
    takeEvents();
    if (closing() || wokenSince(next)) break;
    const std::int64_t real = page::nanoseconds();
    presentIfDue(real);
    if (real >= deadline) break;
    page::sleep(wakeBy(deadline) - real);
  }
}

}  // namespace hosts::web
