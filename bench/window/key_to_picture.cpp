// Menu key to picture: presses Down and Up in turn in the game's window through XTest and
// times each press to the first change of the window's picture that is not the clock's,
// which the X server reports through the DAMAGE extension as the rectangles the game sent
// (no polling of the picture, so the measurement costs the game nothing). The clock of the
// status row, on the picture's 24th text row, changes the picture once a second as well.
// Two sets of presses:
//   - at random moments, a random 0–250 ms after the last press's picture settled;
//   - at chosen offsets after the clock's change, 0, 1, … 16 ms in turn: the presses that
//     meet a picture shown a moment before.
//
//     durlo_key_to_picture WINDOW_NAME PRESSES
//
// Prints one line for each set, with how long after the clock's change its worst press came:
//   random presses=N median_ms=… p90_ms=… worst_ms=… worst_offset_ms=…
//   offsets presses=N median_ms=… p90_ms=… worst_ms=… worst_offset_ms=…
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The top-level window whose name is `name`, searched through the whole tree.
Window findWindow(Display* display, Window under, const char* name) {
  char* own = nullptr;
  if (XFetchName(display, under, &own) && own) {
    const bool found = std::strcmp(own, name) == 0;
    XFree(own);
    if (found) return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = findWindow(display, children[i], name);
  if (children) XFree(children);
  return found;
}

// What changed in the window: the clock's row, or something else.
enum class Change { none, clock, other };

class Picture {
 public:
  Picture(Display* display, Window window, int damageEvent)
      : display_(display), damageEvent_(damageEvent) {
    damage_ = XDamageCreate(display, window, XDamageReportRawRectangles);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    // The picture's 4:3 area, and in it the 24th of the 25 text rows, where the clock is.
    const double shown = std::min<double>(height, width * 3.0 / 4.0);
    clockTop_ = (height - shown) / 2 + shown * 22.5 / 25;
    clockBottom_ = (height - shown) / 2 + shown * 24.5 / 25;
    XSync(display, False);
  }

  // Waits up to `ms` for the next change of the window; none when none came.
  Change next(double ms) {
    const Clock::time_point start = Clock::now();
    for (;;) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != damageEvent_ + XDamageNotify) continue;
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (notify.area.y < clockTop_ || notify.area.y + notify.area.height > clockBottom_)
          return Change::other;
        lastClock_ = Clock::now();
        return Change::clock;
      }
      const double left = ms - msSince(start);
      if (left <= 0) return Change::none;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left) + 1);
    }
  }
  // Waits up to `ms` for the next change that is `wanted`; false when none came.
  bool nextOf(Change wanted, double ms) {
    const Clock::time_point start = Clock::now();
    for (double left = ms; left > 0; left = ms - msSince(start)) {
      if (next(left) == wanted) return true;
    }
    return false;
  }
  // When the clock's row changed last.
  Clock::time_point lastClock() const { return lastClock_; }
  // Lets `ms` pass, taking in every change meanwhile.
  void settle(double ms) {
    const Clock::time_point start = Clock::now();
    for (double left = ms; left > 0; left = ms - msSince(start)) next(left);
  }

 private:
  Display* display_;
  int damageEvent_;
  Damage damage_ = 0;
  double clockTop_ = 0, clockBottom_ = 0;
  Clock::time_point lastClock_ = Clock::now();
};

struct Figures {
  std::vector<double> times;
  double worstOffset = 0;

  void add(double ms, double offset) {
    if (times.empty() || ms > *std::max_element(times.begin(), times.end())) worstOffset = offset;
    times.push_back(ms);
  }
  void print(const char* set) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
      return times[std::min(times.size() - 1,
                            static_cast<std::size_t>(share * static_cast<double>(times.size())))];
    };
    std::printf("%s presses=%zu median_ms=%.2f p90_ms=%.2f worst_ms=%.2f worst_offset_ms=%.1f\n",
                set, times.size(), at(0.5), at(0.9), times.back(), worstOffset);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: durlo_key_to_picture WINDOW_NAME PRESSES\n");
    return 2;
  }
  const int presses = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!display || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) ||
      !XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "durlo_key_to_picture: no display with XTest and DAMAGE\n");
    return 1;
  }
  const Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
  if (!window) {
    std::fprintf(stderr, "durlo_key_to_picture: no window named %s\n", argv[1]);
    return 1;
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  Picture picture(display, window, eventBase);
  const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Down), XKeysymToKeycode(display, XK_Up)};
  int pressed = 0;
  // One press, timed to its picture; then the picture settles for 40 ms (more than a
  // display refresh), so that what the press still changes is its own.
  const auto press = [&](Figures& figures) {
    const KeyCode key = keys[pressed++ % 2];
    const Clock::time_point at = Clock::now();
    const double offset = msSince(picture.lastClock());
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    if (!picture.nextOf(Change::other, 100)) {
      std::fprintf(stderr, "durlo_key_to_picture: a press changed nothing within 100 ms\n");
      std::exit(1);
    }
    figures.add(msSince(at), offset);
    picture.settle(40);
  };

  std::mt19937 random(20231);
  std::uniform_real_distribution<double> pause(0, 250);
  Figures atRandom;
  while (static_cast<int>(atRandom.times.size()) < presses) {
    picture.settle(pause(random));
    press(atRandom);
  }
  Figures atOffsets;
  while (static_cast<int>(atOffsets.times.size()) < presses) {
    if (!picture.nextOf(Change::clock, 2000)) {
      std::fprintf(stderr, "durlo_key_to_picture: the clock stopped changing the picture\n");
      return 1;
    }
    const Clock::time_point changed = Clock::now();
    const auto offset = static_cast<double>(atOffsets.times.size() % 17);
    std::this_thread::sleep_until(changed + std::chrono::duration<double, std::milli>(offset));
    press(atOffsets);
  }
  atRandom.print("random");
  atOffsets.print("offsets");
  XCloseDisplay(display);
  return 0;
}
