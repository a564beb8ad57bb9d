// Running the built durlo as a player or a script would: in a temporary directory with a
// copy of the shipped records file, headless or in a window under Xvfb.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/screen.h"

namespace e2e {

struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
  bool timedOut = false;
};

// A program to start: its arguments (the first is the program), where it runs, and the
// environment variables to set (a value) or remove (none).
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
struct Launch {
  Launch(std::vector<std::string> arguments, std::filesystem::path directory = ".",
         Environment environment = {})
      : args(std::move(arguments)), dir(std::move(directory)), env(std::move(environment)) {}
  std::vector<std::string> args;
  std::filesystem::path dir;
  Environment env;
};

// A started program, ended when it goes out of scope.
class Process {
 public:
  explicit Process(const Launch& launch);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  void signal(int number);
  // Waits until it ends, at most `limit`; a program still running then is killed.
  Result wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  pid_t pid_ = -1;
  std::filesystem::path out_, err_;
  std::optional<int> status_;
};

// Runs a program to its end (killed after `limit`).
Result run(const Launch& launch, std::chrono::milliseconds limit = std::chrono::seconds(60));

// The durlo under test and the source tree.
std::string binary();
std::filesystem::path sourceDir();
std::filesystem::path goldenDir();
// Puts a copy of the shipped durlo.rec into `dir`.
void copyShippedRecords(const std::filesystem::path& dir);

// Waits for a condition, checking it every few milliseconds, at most `limit`.
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

// A shot written by the game (writePng), as colour numbers.
std::optional<machine::Screen::Pixels> readShot(const std::filesystem::path& path);
// A screenshot of the window (1600 × 1200, every pixel of the screen a block of 5 × 6 in
// its palette colour) as colour numbers; nothing when it is not such a picture.
std::optional<machine::Screen::Pixels> readPlayerView(const std::filesystem::path& path);
// Whether text cell (row, column) of a picture shows the character `code` as the game
// prints it (colour 3 on colour 0).
bool cellShows(const machine::Screen::Pixels& picture, int row, int column, std::uint8_t code);
::testing::AssertionResult rowShows(const machine::Screen::Pixels& picture, int row, int column,
                                    std::string_view text);

// An X server of its own for the window tests (Xvfb), or nothing when it is not installed.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ready() const { return !name_.empty(); }
  // The server goes away, as at the end of a desktop session.
  void stop();
  const std::string& name() const { return name_; }  // ":N"
  // The environment of a program on this display.
  Environment env() const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Whether a program is on the PATH.
bool installed(const std::string& program);

}  // namespace e2e

#include <thread>

template <class Condition>
bool e2e::waitFor(Condition condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
