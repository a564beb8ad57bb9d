// What SDL's video start need not do before the first picture, and the means to keep it from
// doing it: SDL looks for a desktop session bus as it starts, which the window does not need
// to show.
//
// Checklist:
// - a session bus that cannot be found is not looked for: without an address, a bus in the
//   session's runtime folder or dbus-launch to start one, the D-Bus library would still fork a
//   process to run the missing dbus-launch; the outcome (no bus) is the same;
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

}  // namespace hosts::sdl
