// The player's own folders on a free desktop: where settings, data and pictures go.
//
// Each follows the XDG base directory rules: an absolute $XDG_CONFIG_HOME or $XDG_DATA_HOME
// wins over the default under $HOME (a relative one is ignored, as the rules say); the
// pictures folder is $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs in
// the configuration folder, read the way xdg-user-dir reads it ("$HOME/Pictures" or an
// absolute path). Nothing is created here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hosts {

// The environment variable of that name, nothing when it is unset or empty.
using Environment = std::function<std::optional<std::string>(std::string_view)>;
Environment processEnvironment();

// $XDG_CONFIG_HOME, else ~/.config; nothing without either.
std::optional<std::filesystem::path> configFolder(const Environment& env);
// $XDG_DATA_HOME, else ~/.local/share; nothing without either.
std::optional<std::filesystem::path> dataFolder(const Environment& env);
// The player's pictures folder; nothing when none is named (xdg-user-dir would give $HOME).
// user-dirs.dirs is read with limits: a pipe, a device or a file larger than it can be is one
// line on the standard error, and no folder.
std::optional<std::filesystem::path> picturesFolder(const Environment& env);

// Where the window's screenshots go: the pictures folder, else the game's data folder
// ($XDG_DATA_HOME/durlo, where the play command keeps the records), else the current one.
std::filesystem::path screenshotFolder(const Environment& env);

// user-dirs.dirs names a few folders in a few lines; a larger file is not read.
inline constexpr std::size_t largestUserDirsBytes = 8 << 10;

// The value of `key` in the text of a user-dirs.dirs file, made absolute with `home`;
// nothing when the file does not name it, or names $HOME itself (a folder switched off).
std::optional<std::filesystem::path> userDirsEntry(std::string_view text, std::string_view key,
                                                   const std::filesystem::path& home);

}  // namespace hosts
