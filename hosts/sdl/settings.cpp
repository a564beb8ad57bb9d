#include "hosts/sdl/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "machine/conversions.h"
#include "machine/cp437.h"
#include "machine/failure.h"
#include "machine/files.h"
#include "machine/outside_text.h"

namespace hosts::sdl {
namespace {

using machine::trimmed;

constexpr std::string_view header =
    "# DURLO's settings, written by the game when they change in its window (see durlo(6)).\n";

// The window's sizes the file takes: from the picture's own to the largest scale's.
constexpr int smallestWidth = 320, smallestHeight = 240;

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t largestSettingsBytes = 8 << 10;

// An editor may begin a UTF-8 file with a byte-order mark, which is no part of its first line.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  return text;
}

// A line's key and value; nothing for a blank line or a comment; a line without "=" has an
// empty key.
struct Entry {
  std::string_view key, value;
};
std::optional<Entry> entryOf(std::string_view line) {
  line = trimmed(line.substr(0, line.find('#')));
  if (line.empty()) return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return Entry{};
  return Entry{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

std::optional<int> number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<bool> truth(std::string_view text) {
  for (std::string_view yes : {"yes", "true", "on", "1"}) {
    if (text == yes) return true;
  }
  for (std::string_view no : {"no", "false", "off", "0"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

std::optional<WindowSize> size(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = number(text.substr(0, x), smallestWidth, app::largestScale * smallestWidth);
  const auto height =
      number(text.substr(x + 1), smallestHeight, app::largestScale * smallestHeight);
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

// The keys, each with what a value means and how it is written.
struct Key {
  std::string_view name;
  std::string_view expected;  // for the problem line
  bool (*read)(Settings&, std::string_view);
  std::optional<std::string> (*write)(const Settings&);
};
template <bool Settings::*setting>
bool readSwitch(Settings& s, std::string_view v) {
  const auto t = truth(v);
  s.*setting = t.value_or(false);
  return t.has_value();
}
template <bool Settings::*setting>
std::optional<std::string> writeSwitch(const Settings& s) {
  return s.*setting ? "yes" : "no";
}
constexpr Key keys[] = {
    {"window-size", "WIDTHxHEIGHT, from 320x240 to 3840x2880",
     [](Settings& s, std::string_view v) { return (s.windowSize = size(v)).has_value(); },
     [](const Settings& s) -> std::optional<std::string> {
       if (!s.windowSize) return std::nullopt;
       return std::to_string(s.windowSize->width) + "x" + std::to_string(s.windowSize->height);
     }},
    {"fullscreen", "yes or no", readSwitch<&Settings::fullscreen>,
     writeSwitch<&Settings::fullscreen>},
    {"mute", "yes or no", readSwitch<&Settings::mute>, writeSwitch<&Settings::mute>},
    {"volume", "a whole number from 0 to 100",
     [](Settings& s, std::string_view v) {
       const auto n = number(v, 0, 100);
       s.volume = n.value_or(100);
       return n.has_value();
     },
     [](const Settings& s) -> std::optional<std::string> { return std::to_string(s.volume); }},
};

const Key* keyNamed(std::string_view name) {
  for (const Key& k : keys) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  text = withoutByteOrderMark(text);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

// The settings another window stored, with what this one changed (from `before` to `after`)
// over them: two windows each keep what the player changed in them.
Settings withChanges(Settings stored, const Settings& before, const Settings& after) {
  if (after.windowSize != before.windowSize) stored.windowSize = after.windowSize;
  if (after.fullscreen != before.fullscreen) stored.fullscreen = after.fullscreen;
  if (after.mute != before.mute) stored.mute = after.mute;
  if (after.volume != before.volume) stored.volume = after.volume;
  return stored;
}

// The keys a settings file may hold, for the line that tells of an unknown one.
std::string keyNames() {
  std::string names;
  for (const Key& k : keys) names += (names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}

}  // namespace

Settings parseSettings(std::string_view text, std::string* problem) {
  Settings settings;
  std::string first;
  int bad = 0;
  int lineNumber = 0;
  for (const std::string_view line : linesOf(text)) {
    ++lineNumber;
    const auto entry = entryOf(line);
    if (!entry) continue;
    const Key* key = keyNamed(entry->key);
    std::string what;
    if (entry->key.empty()) {
      what = "not a 'key = value' line; it is kept as it stands";
    } else if (!key) {
      // Perhaps a misspelling, perhaps a key of another version: told, and kept as it stands.
      what = "unknown key " + machine::quoted(entry->key) + " (the keys: " + keyNames() +
             "); the line is kept as it stands";
    } else if (!key->read(settings, entry->value)) {
      what = std::string(key->name) + " takes " + std::string(key->expected) + ", not " +
             machine::quoted(entry->value) + "; the default is used there";
    } else {
      continue;
    }
    if (bad++ == 0) first = "line " + std::to_string(lineNumber) + ": " + what;
  }
  if (problem && bad > 0) {
    *problem = first;
    if (bad > 1) *problem += " (and " + std::to_string(bad - 1) + " more bad lines)";
  }
  return settings;
}

std::string formatSettings(const Settings& settings, std::string_view previous) {
  std::string text(previous.starts_with(byteOrderMark) ? byteOrderMark : "");
  std::vector<std::string_view> written;
  const auto lineOf = [&](const Key& key) {
    written.push_back(key.name);
    const auto value = key.write(settings);
    return value ? std::string(key.name) + " = " + *value + "\n" : std::string();
  };
  for (const std::string_view line : linesOf(previous)) {
    const auto entry = entryOf(line);
    const Key* key = entry ? keyNamed(entry->key) : nullptr;
    if (!key) {
      text.append(line).append("\n");
    } else if (std::find(written.begin(), written.end(), key->name) == written.end()) {
      text += lineOf(*key);
    }
  }
  if (withoutByteOrderMark(text).empty()) text += header;
  for (const Key& key : keys) {
    if (std::find(written.begin(), written.end(), key.name) == written.end()) text += lineOf(key);
  }
  return text;
}

Settings withCommandLine(Settings settings, const app::Options& options) {
  settings.fullscreen = settings.fullscreen || options.fullscreen;
  settings.mute = settings.mute || options.mute;
  return settings;
}

std::optional<std::filesystem::path> settingsPath(const hosts::Environment& env) {
  const auto config = hosts::configFolder(env);
  if (!config) return std::nullopt;
  return *config / "durlo" / "durlo.conf";
}

// The file's text; nothing when there is no file yet. Throws machine::UnreadableFile.
std::optional<std::string> SettingsFile::readText() const {
  try {
    return machine::readLimitedFile(*path_, largestSettingsBytes, "a settings file");
  } catch (const machine::UnreadableFile& e) {
    // No file (a dangling link's is made), or not even its folder.
    if (e.osError() == ENOENT || e.osError() == ENOTDIR) return std::nullopt;
    throw;
  }
}

SettingsFile::SettingsFile(std::optional<std::filesystem::path> path) : path_(std::move(path)) {
  if (!path_) return;
  try {
    text_ = readText().value_or("");
  } catch (const machine::UnreadableFile& e) {
    // What could not be read is not written over either.
    std::fprintf(stderr, "durlo: cannot read the settings %s (%s); using the defaults\n",
                 path_->c_str(), e.what());
    path_.reset();
    return;
  }
  std::string problem;
  settings_ = parseSettings(text_, &problem);
  if (problem.empty()) return;
  std::fprintf(stderr, "durlo: %s: %s\n", path_->c_str(), problem.c_str());
}

// In the save's turn, the file is read again and only what changed in this window goes over
// what it holds by then: another window's changes stay.
void SettingsFile::change(const Settings& settings) {
  const Settings before = settings_;
  settings_ = settings;
  if (auto& size = settings_.windowSize) {
    // A window stretched past what the file takes is kept at the largest size it takes.
    size->width = std::clamp(size->width, smallestWidth, app::largestScale * smallestWidth);
    size->height = std::clamp(size->height, smallestHeight, app::largestScale * smallestHeight);
  }
  if (!path_) return;
  std::error_code made;
  std::filesystem::create_directories(path_->parent_path(), made);
  machine::Files files(path_->parent_path());
  try {
    const machine::Files::SaveTurn turn = files.waitForSaveTurn(path_->filename().string());
    std::string stored;
    try {
      stored = readText().value_or("");
    } catch (const machine::UnreadableFile& e) {
      std::fprintf(stderr, "durlo: cannot read the settings %s again (%s); not written\n",
                   path_->c_str(), e.what());
      return;
    }
    const Settings merged = withChanges(parseSettings(stored), before, settings_);
    const std::string text = formatSettings(merged, stored);
    files.replaceFile(path_->filename().string(), text);
    text_ = text;
    settings_ = merged;
  } catch (const machine::Failure& failure) {
    std::fprintf(stderr, "durlo: the settings are not saved: %s\n", failure.detail().c_str());
  }
}

}  // namespace hosts::sdl
