#include "hosts/user_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "machine/conversions.h"
#include "machine/outside_text.h"

namespace hosts {
namespace {

// A base folder given by an absolute variable, else `fallback` under $HOME.
std::optional<std::filesystem::path> baseFolder(const Environment& env, std::string_view variable,
                                                std::string_view fallback) {
  if (const auto value = env(variable); value && value->front() == '/') return *value;
  if (const auto home = env("HOME"); home && home->front() == '/')
    return std::filesystem::path(*home) / fallback;
  return std::nullopt;
}

}  // namespace

Environment processEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::filesystem::path> configFolder(const Environment& env) {
  return baseFolder(env, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> dataFolder(const Environment& env) {
  return baseFolder(env, "XDG_DATA_HOME", ".local/share");
}

// Lines of the form KEY="$HOME/folder" or KEY="/folder"; the last one of the key counts, as
// when the shell sources the file. Anything else on a line makes it no entry.
std::optional<std::filesystem::path> userDirsEntry(std::string_view text, std::string_view key,
                                                   const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view l = machine::trimmed(line);
    if (!l.starts_with(key) || l.substr(key.size(), 2) != "=\"" || !l.ends_with('"')) continue;
    std::string_view value = l.substr(key.size() + 2, l.size() - key.size() - 3);
    if (value.find_first_of("\"`\\") != std::string_view::npos) continue;
    // A folder's name holds no control codes (which a message naming it would send to the
    // terminal).
    if (machine::holdsControlCodes(value)) continue;
    std::filesystem::path folder;
    if (value.starts_with("$HOME")) {
      std::string_view rest = value.substr(5);
      if (!rest.empty() && rest.front() != '/') continue;
      while (rest.starts_with('/')) rest.remove_prefix(1);
      if (rest.empty()) {
        found.reset();  // $HOME itself: the folder is switched off
        continue;
      }
      folder = home / rest;
    } else if (value.starts_with('/')) {
      folder = value;
    } else {
      continue;
    }
    found = folder;
  }
  return found;
}

std::optional<std::filesystem::path> picturesFolder(const Environment& env) {
  if (const auto value = env("XDG_PICTURES_DIR"); value && value->front() == '/') return *value;
  const auto home = env("HOME");
  const auto config = configFolder(env);
  if (!home || home->front() != '/' || !config) return std::nullopt;
  const std::filesystem::path file = *config / "user-dirs.dirs";
  std::string text;
  try {
    text = machine::readLimitedFile(file, largestUserDirsBytes, "a user-dirs.dirs file");
  } catch (const machine::UnreadableFile& e) {
    if (e.osError() != ENOENT && e.osError() != ENOTDIR)
      std::fprintf(stderr, "durlo: %s: %s; not read\n", file.c_str(), e.what());
    return std::nullopt;
  }
  return userDirsEntry(text, "XDG_PICTURES_DIR", *home);
}

}  // namespace hosts

namespace hosts {

std::filesystem::path screenshotFolder(const Environment& env) {
  if (auto pictures = picturesFolder(env)) return *pictures;
  if (auto data = dataFolder(env)) return *data / "durlo";
  return ".";
}

}  // namespace hosts
