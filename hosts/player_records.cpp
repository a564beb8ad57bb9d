#include "hosts/player_records.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/files.h"
#include "machine/outside_text.h"

namespace hosts {
namespace {

constexpr const char* recordsName = "durlo.rec";
// A records file is 128 bytes; anything much larger is not one.
constexpr std::size_t largestRecordsBytes = 4096;

// The bytes of the shipped records file, read as every outside file is (without waiting, a
// plain file, at most largestRecordsBytes); nothing, with the reason in `why`, otherwise.
std::optional<std::string> readRecords(const std::filesystem::path& path, std::string& why) {
  try {
    return machine::readLimitedFile(path, largestRecordsBytes, "a records file");
  } catch (const machine::UnreadableFile& e) {
    why = e.osError() != 0 ? std::strerror(e.osError()) : e.what();
    return std::nullopt;
  }
}

// Puts `bytes` into `folder` as durlo.rec unless one is there already: written whole into a
// file of its own first, then linked under the name, which never replaces a file. 0, or the
// system's error.
int putRecords(const std::filesystem::path& folder, const std::string& bytes) {
  const std::filesystem::path temporary = folder / ".durlo.rec-first.tmp";
  ::unlink(temporary.c_str());  // left by a first run that was cut short
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = machine::writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::link(temporary.c_str(), (folder / recordsName).c_str()) != 0 &&
      errno != EEXIST) {
    error = errno;
  }
  ::unlink(temporary.c_str());
  return error;
}

}  // namespace

std::optional<std::filesystem::path> shippedRecords(const std::filesystem::path& program) {
  const std::filesystem::path folder = program.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / DURLO_RECORDS_FROM_BIN, folder / "data" / recordsName}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> playersRecordsFolder(
    const Environment& env, const std::filesystem::path& current,
    const std::optional<std::filesystem::path>& shipped) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(current / recordsName, error))) {
    return std::nullopt;
  }
  const std::optional<std::filesystem::path> data = dataFolder(env);
  if (!data) return std::nullopt;
  const std::filesystem::path folder = *data / "durlo";
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "durlo: cannot make the records folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return std::nullopt;
  }
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / recordsName, error))) {
    return folder;
  }
  if (!shipped) {
    std::fprintf(stderr, "durlo: no records file shipped with the game to put in %s\n",
                 folder.c_str());
    return folder;
  }
  std::string why;
  const std::optional<std::string> bytes = readRecords(*shipped, why);
  const int failed = bytes ? putRecords(folder, *bytes) : 0;
  if (!bytes) {
    std::fprintf(stderr, "durlo: cannot read the shipped records file %s: %s\n", shipped->c_str(),
                 why.c_str());
  } else if (failed != 0) {
    std::fprintf(stderr, "durlo: cannot put the records file in %s: %s\n", folder.c_str(),
                 std::strerror(failed));
  } else {
    std::fprintf(stderr, "durlo: your records are kept in %s\n", (folder / recordsName).c_str());
  }
  return folder;
}

std::optional<std::filesystem::path> runningProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return program;
}

}  // namespace hosts
