// Shared fixtures of the tests: a whole machine on the virtual clock, in a temporary
// directory of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/font.h"
#include "hosts/user_folders.h"
#include "hosts/virtual_clock.h"
#include "machine/machine.h"

namespace testing_support {

// A fresh, empty directory under the system's temporary directory, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The player's own user, or one without root's rights when the tests run as root: root may
// write any file, so a read-only file or folder shows only to another user. Only the
// effective user changes (back at destruction), so the test's own files stay reachable.
class OrdinaryUser {
 public:
  OrdinaryUser();
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;
  bool ordinary() const;

 private:
  bool switched_ = false;
};

// The virtual clock (starting 1987-03-05 13:05:07 unless told otherwise) and a machine whose
// files live in a temporary directory.
struct HeadlessMachine {
  explicit HeadlessMachine(machine::LocalTime start = {1987, 3, 5, 13, 5, 7, 0})
      : clock(start), m(clock, assets::cp437Font(), dir.path()) {}
  TempDir dir;
  hosts::VirtualClock clock;
  machine::Machine m;
};

// A child process running `body`, which never returns: the parent goes on once the child has
// told it one character with `tell` ('\0' when the child ended without telling).
struct Child {
  int pid;
  char told;
};
Child startChild(const std::function<void(const std::function<void(char)>& tell)>& body);

// Where tests write pictures for a person to look at (created on demand).
std::filesystem::path outputPath(const std::string& name);

// The bytes of a file, or of a text, as a std::string.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// An environment of these variables only (an empty value counts as unset).
inline hosts::Environment environment(std::map<std::string, std::string> variables) {
  return [variables](std::string_view name) -> std::optional<std::string> {
    const auto it = variables.find(std::string(name));
    if (it == variables.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
}

// The error number a service call fails with, 0 when it succeeds.
inline int failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const machine::Failure& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace testing_support
