/*
 * Rewrites single keys of a running X server's keyboard map over a short-lived connection, then
 * reads them back to confirm the change.
 */
#include "window_keymap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

bool mapKeys(const std::string& display,
             const std::vector<std::pair<std::string, std::string>>& keys) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  std::vector<std::pair<KeyCode, KeySym>> placed;
  for (const auto& [on, becomes] : keys) {
    const KeySym from = XStringToKeysym(on.c_str());
    const KeySym to = XStringToKeysym(becomes.c_str());
    const KeyCode code = from == NoSymbol ? 0 : XKeysymToKeycode(x, from);
    // A pair that cannot be placed is skipped while the others still change; the size comparison
    // below then makes the result false.
    if (code == 0 || to == NoSymbol) continue;
    KeySym both[2];
    // Lower case goes to the unshifted column, the capital to the shifted one; a symbol without
    // case fills both.
    XConvertCase(to, &both[0], &both[1]);
    XChangeKeyboardMapping(x, code, 2, both, 1);
    placed.emplace_back(code, to);
  }
  // What the server's map reads now, request after request: the changes are in it.
  bool mapped = placed.size() == keys.size();
  for (const auto& [code, symbol] : placed) {
    int perKey = 0;
    KeySym* read = XGetKeyboardMapping(x, code, 1, &perKey);
    mapped = mapped && read && perKey > 0 && read[0] == symbol;
    if (read) XFree(read);
  }
  XCloseDisplay(x);
  return mapped;
}

}  // namespace e2e
