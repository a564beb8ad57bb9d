// The settings file of the window: read at start, written on a change, overridden for one
// run by the command line, and a damaged file falling back to the defaults with one line.
#include "hosts/sdl/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "app/command_line.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using hosts::sdl::Settings;
using hosts::sdl::WindowSize;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(SettingsText, EveryKeyIsReadAndTheLastOfAKeyCounts) {
  std::string problem;
  const Settings s = hosts::sdl::parseSettings(
      "# mine\n\nwindow-size = 1280x960\nfullscreen=yes   # at home\n mute = on\n"
      "volume = 40\nvolume = 70\n",
      &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(s.windowSize, (WindowSize{1280, 960}));
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.volume, 70);
  EXPECT_EQ(hosts::sdl::parseSettings(""), Settings{}) << "no file: the defaults";
}

TEST(SettingsText, ABadLineOrValueFallsBackForItsKeyAndIsToldInOneLine) {
  struct Case {
    std::string_view text;
    std::string problem;
  };
  using namespace std::string_view_literals;
  const std::string defaulted = "; the default is used there";
  const std::string unknown =
      " (the keys: window-size, fullscreen, mute, volume); the line is "
      "kept as it stands";
  const std::string notAnEntry = "not a 'key = value' line; it is kept as it stands";
  const Case cases[] = {
      {"volume = loud\n",
       "line 1: volume takes a whole number from 0 to 100, not 'loud'" + defaulted},
      {"volume = 101\n",
       "line 1: volume takes a whole number from 0 to 100, not '101'" + defaulted},
      {"volume = -1\n", "line 1: volume takes a whole number from 0 to 100, not '-1'" + defaulted},
      {"mute = maybe\n", "line 1: mute takes yes or no, not 'maybe'" + defaulted},
      {"\nwindow-size = 100x100\n",
       "line 2: window-size takes WIDTHxHEIGHT, from 320x240 to 3840x2880, not '100x100'" +
           defaulted},
      {"window-size = 960\n",
       "line 1: window-size takes WIDTHxHEIGHT, from 320x240 to 3840x2880, not '960'" + defaulted},
      // A value is shown whole, a NUL and a terminal's escape codes as \xNN.
      {"volume = 5\x00 0\n"sv,
       "line 1: volume takes a whole number from 0 to 100, not '5\\x00 0'" + defaulted},
      {"mute = \x1b[2J\n", "line 1: mute takes yes or no, not '\\x1B[2J'" + defaulted},
      {"fullscreen\n", "line 1: " + notAnEntry},
      {"\x89PNG\r\n\x1a\n\x00\x01", "line 1: " + notAnEntry + " (and 1 more bad lines)"},
      // A misspelt key, and one of another version, are told and kept.
      {"volum = 50\n", "line 1: unknown key 'volum'" + unknown},
      {"future-key = kept\n", "line 1: unknown key 'future-key'" + unknown},
  };
  for (const Case& c : cases) {
    std::string problem;
    const Settings s = hosts::sdl::parseSettings(c.text, &problem);
    EXPECT_EQ(problem, c.problem) << c.text;
    EXPECT_FALSE(s.mute || s.fullscreen || s.windowSize) << c.text;
    EXPECT_EQ(s.volume, 100) << c.text;
  }
  // The good keys of a damaged file still count.
  std::string problem;
  EXPECT_EQ(hosts::sdl::parseSettings("volume = 30\nmute = maybe\n", &problem).volume, 30);
}

TEST(SettingsText, WritingKeepsCommentsAndUnknownLinesAndUpdatesTheKeys) {
  Settings s;
  s.volume = 60;
  s.mute = true;
  EXPECT_EQ(hosts::sdl::formatSettings(s,
                                       "# mine\nvolume = 30  # quiet\nfuture-key = kept\n"
                                       "volume = 20\nbad line\n"),
            "# mine\nvolume = 60\nfuture-key = kept\nbad line\nfullscreen = no\nmute = yes\n");
  s.windowSize = WindowSize{1000, 750};
  const std::string fresh = hosts::sdl::formatSettings(s, "");
  EXPECT_TRUE(fresh.starts_with("# ")) << "a new file says what it is";
  EXPECT_NE(fresh.find("window-size = 1000x750\n"), std::string::npos) << fresh;
  EXPECT_EQ(hosts::sdl::parseSettings(fresh), s) << "what is written reads back the same";
}

TEST(SettingsText, TheCommandLineWinsForTheRun) {
  Settings stored;
  stored.windowSize = WindowSize{1280, 960};
  stored.volume = 40;
  app::Options options;
  EXPECT_EQ(hosts::sdl::withCommandLine(stored, options), stored);
  options.fullscreen = true;
  options.mute = true;
  const Settings run = hosts::sdl::withCommandLine(stored, options);
  EXPECT_TRUE(run.fullscreen && run.mute);
  EXPECT_EQ(run.windowSize, stored.windowSize);
  EXPECT_EQ(run.volume, 40);
}

TEST(SettingsPath, IsDurloConfInTheConfigurationFolder) {
  const auto env = [](std::map<std::string, std::string> v) -> hosts::Environment {
    return [v](std::string_view name) -> std::optional<std::string> {
      const auto it = v.find(std::string(name));
      return it == v.end() ? std::nullopt : std::optional(it->second);
    };
  };
  EXPECT_EQ(hosts::sdl::settingsPath(env({{"HOME", "/home/ana"}})),
            fs::path("/home/ana/.config/durlo/durlo.conf"));
  EXPECT_EQ(hosts::sdl::settingsPath(env({{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/c"}})),
            fs::path("/c/durlo/durlo.conf"));
  EXPECT_FALSE(hosts::sdl::settingsPath(env({})));
}

// What the file of a run says on the standard error while it is read.
std::string readingMessage(const fs::path& path, Settings* settings = nullptr) {
  ::testing::internal::CaptureStderr();
  const hosts::sdl::SettingsFile file(path);
  if (settings) *settings = file.settings();
  return ::testing::internal::GetCapturedStderr();
}

TEST(SettingsFile, IsWrittenOnAChangeAndReadAtTheNextStart) {
  TempDir dir;
  const fs::path path = dir.path() / "config" / "durlo" / "durlo.conf";
  EXPECT_EQ(readingMessage(path), "") << "no file yet is no problem";
  {
    hosts::sdl::SettingsFile file(path);
    Settings changed = file.settings();
    changed.volume = 70;
    file.change(changed);
    EXPECT_EQ(hosts::sdl::parseSettings(readFile(path)).volume, 70) << "written at once";
  }
  Settings read;
  EXPECT_EQ(readingMessage(path, &read), "");
  EXPECT_EQ(read.volume, 70);
  // A window stretched over a wall of screens is written as the largest size read back.
  hosts::sdl::SettingsFile file(path);
  Settings huge = file.settings();
  huge.windowSize = WindowSize{7680, 2160};
  file.change(huge);
  EXPECT_EQ(readingMessage(path, &read), "");
  EXPECT_EQ(read.windowSize, (WindowSize{3840, 2160}));
}

TEST(SettingsFile, ADamagedFileGivesOneLineAndTheDefaultsThere) {
  TempDir dir;
  const fs::path path = dir.path() / "durlo.conf";
  writeFile(path, "volume = 30\nmute = maybe\nvolume\n");
  Settings read;
  const std::string message = readingMessage(path, &read);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(path.string() + ": line 2: mute takes yes or no"), std::string::npos)
      << message;
  EXPECT_EQ(read.volume, 30);
  EXPECT_FALSE(read.mute);
}

TEST(SettingsFile, AFolderOrAnUnreadableFileGivesOneLineTheDefaultsAndIsLeftAlone) {
  TempDir dir;
  const fs::path folder = dir.path() / "folder.conf";
  fs::create_directory(folder);
  const fs::path locked = dir.path() / "locked.conf";
  writeFile(locked, "volume = 30\n");
  ::chmod(locked.c_str(), 0);
  const bool rootReadsAnyway = ::access(locked.c_str(), R_OK) == 0;
  for (const fs::path& path : {folder, locked}) {
    if (path == locked && rootReadsAnyway) continue;
    ::testing::internal::CaptureStderr();
    hosts::sdl::SettingsFile file(path);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("cannot read the settings"), std::string::npos) << message;
    EXPECT_EQ(file.settings(), Settings{});
    Settings changed;
    changed.volume = 10;
    file.change(changed);  // what could not be read is not replaced
  }
  EXPECT_TRUE(fs::is_directory(folder));
  ::chmod(locked.c_str(), 0600);
  EXPECT_EQ(readFile(locked), "volume = 30\n");
}

TEST(SettingsFile, AWriteWithNowhereToGoIsTold) {
  TempDir dir;
  // A file where its folder should be: nothing can be written, and that is told, naming the
  // folder that cannot be one.
  writeFile(dir.path() / "config", "a file");
  hosts::sdl::SettingsFile nowhere(dir.path() / "config" / "durlo" / "durlo.conf");
  ::testing::internal::CaptureStderr();
  nowhere.change(Settings{});
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "durlo: the settings are not saved: cannot write " +
                         (dir.path() / "config/durlo").string() + ": Not a directory\n");
  EXPECT_EQ(readFile(dir.path() / "config"), "a file");
}

TEST(SettingsFile, AFailedWriteIsToldAndTheOldFileStays) {
  TempDir dir;
  const fs::path path = dir.path() / "durlo.conf";
  writeFile(path, "volume = 30\n");
  fs::permissions(path, fs::perms(0644));
  hosts::sdl::SettingsFile file(path);
  // Neither the folder nor the file takes the player's writes: the write fails, the old file
  // is whole. (Root writes anywhere, so as root the test runs as nobody.)
  fs::permissions(dir.path(), fs::perms(0555));
  std::string message;
  {
    const testing_support::OrdinaryUser user;
    ASSERT_TRUE(user.ordinary()) << "cannot leave root's rights";
    ::testing::internal::CaptureStderr();
    Settings changed;
    changed.volume = 10;
    file.change(changed);
    message = ::testing::internal::GetCapturedStderr();
  }
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(message, "durlo: the settings are not saved: cannot write " + path.string() +
                         ": Permission denied\n");
  EXPECT_EQ(readFile(path), "volume = 30\n");
}

// The settings file is read with limits: what is no small plain file is one short line, the
// defaults, and is left alone; a bad value is quoted with its control codes written out and
// cut, so the terminal is told what is wrong and nothing else.
TEST(SettingsFile, WhatIsNoSmallTextFileIsOneShortLineAndTheDefaults) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"a link to /dev/urandom", [](const fs::path& f) { fs::create_symlink("/dev/urandom", f); },
       "not a regular file"},
      {"a file of 200 kB", [](const fs::path& f) { writeFile(f, std::string(200'000, '#')); },
       "larger than a settings file can be (8 KiB)"},
      {"a long bad value",
       [](const fs::path& f) { writeFile(f, "volume = " + std::string(5000, '9') + "\n"); },
       "not '9999999999999999999999999999999999999999...'"},
      {"escapes in a value",
       [](const fs::path& f) { writeFile(f, "volume = \x1B]0;x\x07\x1B[2J\n"); },
       "not '\\x1B]0;x\\x07\\x1B[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.path() / "durlo.conf";
    c.make(path);
    ::testing::internal::CaptureStderr();
    hosts::sdl::SettingsFile file(path);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_LT(message.size(), 200u + path.string().size());
    EXPECT_EQ(message.find('\x1B'), std::string::npos);
    EXPECT_EQ(file.settings(), Settings{});
  }
}

// A byte-order mark is no part of the first key, and stays where it was.
TEST(SettingsFile, AByteOrderMarkHidesNoKey) {
  TempDir dir;
  const fs::path path = dir.path() / "durlo.conf";
  writeFile(path, "\xEF\xBB\xBFvolume = 30\nmute = no\n");
  hosts::sdl::SettingsFile file(path);
  EXPECT_EQ(file.settings().volume, 30);
  Settings changed = file.settings();
  changed.mute = true;
  file.change(changed);
  const std::string text = readFile(path);
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBFvolume = 30\nmute = yes\n")) << text;
  EXPECT_EQ(text.find("volume", 10), std::string::npos) << "one volume line: " << text;
}

// A settings file kept elsewhere through a link (a dotfiles folder) stays a link, even while
// its file is still to be made.
TEST(SettingsFile, ALinkStaysALinkAndItsFileIsWritten) {
  TempDir dir;
  fs::create_directory(dir.path() / "dotfiles");
  const fs::path path = dir.path() / "durlo.conf";
  fs::create_symlink("dotfiles/durlo.conf", path);
  hosts::sdl::SettingsFile file(path);
  Settings changed = file.settings();
  changed.volume = 40;
  file.change(changed);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(hosts::sdl::parseSettings(readFile(dir.path() / "dotfiles" / "durlo.conf")).volume, 40);
}

// Two windows open at once: each keeps what the player changed in it.
TEST(SettingsFile, TwoWindowsKeepEachOthersChanges) {
  TempDir dir;
  const fs::path path = dir.path() / "durlo.conf";
  writeFile(path, "volume = 80\n");
  hosts::sdl::SettingsFile first(path), second(path);
  Settings muted = first.settings();
  muted.mute = true;
  first.change(muted);
  Settings quieter = second.settings();
  quieter.volume = 50;
  second.change(quieter);
  Settings full = first.settings();
  full.fullscreen = true;
  first.change(full);
  const Settings stored = hosts::sdl::parseSettings(readFile(path));
  EXPECT_TRUE(stored.mute);
  EXPECT_EQ(stored.volume, 50);
  EXPECT_TRUE(stored.fullscreen);
}

}  // namespace
