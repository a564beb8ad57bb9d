// The player's settings of the window, kept from one run to the next in
// $XDG_CONFIG_HOME/durlo/durlo.conf (~/.config/durlo/durlo.conf): a small text file of
// `key = value` lines, comments after #.
//
//   window-size = 960x720   the window's size (320x240 to 3840x2880), as the player left it
//   fullscreen = no         yes or no (also true/false, on/off, 1/0)
//   mute = no
//   volume = 100            0 to 100
//
// The game reads the file when a window run starts and writes it when the player changes a
// setting in the window: full screen, mute and volume at once, the window's size when the
// game ends. Lines it does not know, comments and blank lines stay as they were; a key given
// twice counts by its last line. Command-line options win for one run and are never written:
// the file keeps its values, except for what the player changes in the window during that
// run. Headless runs neither read nor write it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "hosts/user_folders.h"

namespace hosts::sdl {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct Settings {
  std::optional<WindowSize> windowSize;  // nothing: the scale's size
  bool fullscreen = false;
  bool mute = false;
  int volume = 100;
  bool operator==(const Settings&) const = default;
};

// The settings of a file's text. A bad line or value leaves that key at its default;
// `problem` (when given) then says what was wrong with the first bad line and how many
// more there are, in one line.
Settings parseSettings(std::string_view text, std::string* problem = nullptr);

// The text of `settings` written over `previous` (the file as it was): each known key's line
// gets the new value, other lines stay, keys not there yet are added at the end.
std::string formatSettings(const Settings& settings, std::string_view previous);

// The settings of a window run: the file's, with --fullscreen and --mute over them (--scale,
// which wins over the window's size, the window fits to the screen itself).
Settings withCommandLine(Settings settings, const app::Options& options);

// Where the settings live; nothing without a home folder.
std::optional<std::filesystem::path> settingsPath(const hosts::Environment& env);

// The settings file of a run: read once, written on every change.
class SettingsFile {
 public:
  // Reads `path` (nothing: no file, the defaults). A missing file is the defaults; a damaged
  // one gives one line on the standard error and the defaults for what is damaged (a bad
  // value quoted and cut); one that cannot be read, is no plain file (a pipe, a device, a
  // folder) or is larger than a settings file can be (8 KiB) gives one line, the defaults,
  // and is left alone for the run. A byte-order mark at its start is no part of it.
  explicit SettingsFile(std::optional<std::filesystem::path> path);

  const Settings& settings() const { return settings_; }
  // Stores a changed setting, written at once (atomically, its folder made when missing,
  // through a symbolic link to its file, a dangling one too): the file is read again in the
  // save's turn, and only what changed since this window last read or wrote it goes over it,
  // so that another window's changes stay. A failure is one line on the standard error, the
  // file and the system's reason, and the old file stays as it was.
  void change(const Settings& settings);

 private:
  std::optional<std::string> readText() const;

  std::optional<std::filesystem::path> path_;
  std::string text_;
  Settings settings_;
};

}  // namespace hosts::sdl
