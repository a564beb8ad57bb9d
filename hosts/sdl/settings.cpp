#include "hosts/sdl/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "machine/conversions.h"
#include "machine/cp437.h"
#include "machine/failure.h"
#include "machine/files.h"

namespace hosts::sdl {
namespace {

using machine::trimmed;

constexpr std::string_view header =
    "# DURLO's settings, written by the game when they change in its window (see durlo(6)).\n";

// The window's sizes the file takes: from the picture's own to the largest scale's.
constexpr int smallestWidth = 320, smallestHeight = 240;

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
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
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
      what = "unknown key " + machine::quotedText(entry->key) + " (the keys: " + keyNames() +
             "); the line is kept as it stands";
    } else if (!key->read(settings, entry->value)) {
      what = std::string(key->name) + " takes " + std::string(key->expected) + ", not " +
             machine::quotedText(entry->value) + "; the default is used there";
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
  std::string text;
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
  if (text.empty()) text = header;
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

SettingsFile::SettingsFile(std::optional<std::filesystem::path> path) : path_(std::move(path)) {
  if (!path_) return;
  std::error_code error;
  const bool exists = std::filesystem::exists(*path_, error);
  if (!exists && !error) return;
  std::string reason;
  if (std::filesystem::is_directory(*path_, error)) {
    reason = "it is a folder";
  } else {
    std::ifstream in(*path_, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
      reason = std::strerror(errno ? errno : EIO);
    } else {
      text_ = bytes.str();
      settings_ = parseSettings(text_, &reason);
      if (reason.empty()) return;
      std::fprintf(stderr, "durlo: %s: %s\n", path_->c_str(), reason.c_str());
      return;
    }
  }
  // What could not be read is not written over either.
  std::fprintf(stderr, "durlo: cannot read the settings %s (%s); using the defaults\n",
               path_->c_str(), reason.c_str());
  path_.reset();
}

void SettingsFile::change(const Settings& settings) {
  settings_ = settings;
  if (auto& size = settings_.windowSize) {
    // A window stretched past what the file takes is kept at the largest size it takes.
    size->width = std::clamp(size->width, smallestWidth, app::largestScale * smallestWidth);
    size->height = std::clamp(size->height, smallestHeight, app::largestScale * smallestHeight);
  }
  if (!path_) return;
  const std::string text = formatSettings(settings_, text_);
  std::error_code made;
  std::filesystem::create_directories(path_->parent_path(), made);
  try {
    machine::Files(path_->parent_path()).replaceFile(path_->filename().string(), text);
  } catch (const machine::Failure& failure) {
    std::fprintf(stderr, "durlo: the settings are not saved: %s\n", failure.detail().c_str());
    return;
  }
  text_ = text;
}

}  // namespace hosts::sdl
