// Menu key to picture: presses Down and Up in turn in the game's window through XTest and
// times each press to the next change of the window's picture, which the X server reports
// through the DAMAGE extension (no polling of the picture, so the measurement costs the
// game nothing). The clock of the status row changes the picture once a second as well: a
// press is made only between 100 and 800 ms after such a change, and its own change must
// come before the next is due.
//
//     durlo_key_to_picture WINDOW_NAME PRESSES
//
// Prints one line: presses=N median_ms=… p90_ms=… worst_ms=…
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
#include <string>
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

// Waits up to `ms` for the next damage of the window; false when none came.
bool nextDamage(Display* display, int damageEvent, Damage damage, double ms) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damageEvent + XDamageNotify) {
        XDamageSubtract(display, damage, None, None);
        return true;
      }
    }
    const double left = ms - msSince(start);
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left) + 1);
  }
}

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
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Down), XKeysymToKeycode(display, XK_Up)};
  XSync(display, False);

  std::vector<double> times;
  Clock::time_point lastChange = Clock::now();
  while (static_cast<int>(times.size()) < presses) {
    // Settle on the clock's change, then press inside the quiet part of its second.
    while (nextDamage(display, eventBase, damage, 0)) lastChange = Clock::now();
    const double sinceChange = msSince(lastChange);
    if (sinceChange < 100) {
      if (nextDamage(display, eventBase, damage, 100 - sinceChange)) lastChange = Clock::now();
      continue;
    }
    if (sinceChange > 800) {
      if (!nextDamage(display, eventBase, damage, 5000)) {
        std::fprintf(stderr, "durlo_key_to_picture: the clock stopped changing the picture\n");
        return 1;
      }
      lastChange = Clock::now();
      continue;
    }
    const KeyCode key = keys[times.size() % 2];
    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    if (!nextDamage(display, eventBase, damage, 100)) {
      std::fprintf(stderr, "durlo_key_to_picture: a press changed nothing within 100 ms\n");
      return 1;
    }
    times.push_back(msSince(pressed));
    // Apart from the next press by more than a display refresh; what the press still
    // changes meanwhile is its own.
    const Clock::time_point shown = Clock::now();
    while (msSince(shown) < 40) nextDamage(display, eventBase, damage, 40 - msSince(shown));
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double share) {
    return times[std::min(times.size() - 1,
                          static_cast<std::size_t>(share * static_cast<double>(times.size())))];
  };
  std::printf("presses=%zu median_ms=%.2f p90_ms=%.2f worst_ms=%.2f\n", times.size(), at(0.5),
              at(0.9), times.back());
  XCloseDisplay(display);
  return 0;
}
