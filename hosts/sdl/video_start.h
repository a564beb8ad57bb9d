// What SDL's video start need not do before the first picture, and the means to keep it from
// doing it: SDL looks for a desktop session bus as it starts, and on X11 opens the locale's
// input method, which reads the whole compose table (dead keys, compose sequences) — the
// largest part of its start. Neither is needed to show the window.
//
// Checklist:
// - a session bus that cannot be found is not looked for: without an address, a bus in the
//   session's runtime folder or dbus-launch to start one, the D-Bus library would still fork a
//   process to run the missing dbus-launch; the outcome (no bus) is the same;
// - the input method is opened after the first picture (hosts/sdl/input_method.h), unless the
//   player's input method is one SDL talks to over D-Bus (IBus, Fcitx), which SDL's own start
//   keeps as it is;
// - the environment is changed only while SDL's video starts, and put back as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/user_folders.h"

namespace hosts::sdl {

// Sets an environment variable for its lifetime, then puts it back (unset if it was).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Whether the D-Bus library could find or start a session bus in this environment: an
// address given, the session's bus in its runtime folder, or dbus-launch in `binaries` (the
// library's own folder, /usr/bin) or on the search path.
bool sessionBusPossible(const Environment& env, const std::filesystem::path& binaries = "/usr/bin");

// Whether the input method may wait for the first picture: not when the player's input method
// is IBus or Fcitx, which SDL reaches over D-Bus and chooses by these variables.
bool inputMethodMayWait(const Environment& env);

}  // namespace hosts::sdl
