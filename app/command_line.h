// The command line of durlo: the plain game in a window, or what a player, a test or a
// script asks for beyond it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/clock_date_text.h"

namespace app {

struct Options {
  // Window of scale × 320 by scale × 240 pixels; nothing: the size of the settings, else 3.
  std::optional<int> scale;
  bool fullscreen = false;
  bool mute = false;
  bool headless = false;
  std::optional<std::filesystem::path> keys;
  std::optional<machine::ClockOfDay> clock;  // start of the virtual clock (headless)
  std::optional<machine::CalendarDate> date;
  std::optional<std::filesystem::path> soundLog;
  std::optional<std::filesystem::path> record;
  // The folder to play in, where durlo.rec is read and written; the files named on the
  // command line and a key script's shots stay where they were named.
  std::optional<std::filesystem::path> recordsDir;
  // The folder a key script's shots are named from: the one the game started in, when it
  // plays in another (nothing: the current one).
  std::optional<std::filesystem::path> shotFolder;
  bool help = false;
  bool version = false;
};

inline constexpr int largestScale = 12;

// A bad command line: the one-line reason.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options of the arguments after the program's name; throws CommandLineError.
Options parseCommandLine(std::span<const std::string_view> arguments);

// The files of `options` named from `folder` (the one the game was started in), for a run
// that plays in another folder; the key script's shots too.
void nameFilesFrom(Options& options, const std::filesystem::path& folder);

// The usage text, for --help and after a bad command line.
std::string usageText();

}  // namespace app
