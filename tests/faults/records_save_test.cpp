// Saving the records when the disk lets the game down: a full file system, a write-protected
// directory, and the process killed in the middle of a save. Each leaves the old records file
// whole or the complete new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "app/error_handler.h"
#include "assets/font.h"
#include "faults/private_mounts.h"
#include "records/records_file.h"
#include "support/records_text.h"
#include "support/test_support.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::recordLine;
using testing_support::recordsFileBytes;
using testing_support::TempDir;
using testing_support::writeFile;

// The records at the start of a run, as they stand in the file.
std::array<std::string, 6> oldLines() {
  return {"", recordLine(120), recordLine(45), recordLine(300), recordLine(7), recordLine(2)};
}

// The same records after a game of option 3 beat its record.
std::array<std::string, 6> newLines() {
  std::array<std::string, 6> lines = oldLines();
  lines[3] = recordLine(301, "HELENE");
  return lines;
}

// A program at the quit entry after a game of option 3 beat its record, its files in
// `directory`.
struct QuittingProgram {
  explicit QuittingProgram(const fs::path& directory) : m(clock, assets::cp437Font(), directory) {
    p.state.speedFactor = 40;
    p.state.recordLines = newLines();
    p.state.recordsChanged = 1;
  }
  // The failure number the save ended with, 0 when it went through; the terminal's line of
  // the failure in `told`.
  int save() {
    try {
      records::saveRecords(p);
    } catch (const machine::Failure& failure) {
      told = app::failureLine(failure);
      return failure.number();
    }
    return 0;
  }
  std::string told;
  hosts::VirtualClock clock;
  machine::Machine m;
  game::Program p{m, {}, &assets::spriteSet()};
};

// What a failed save left behind: "kept" when the directory holds the old file alone.
std::string whatWasLeft(const fs::path& directory) {
  if (readFile(directory / records::recordsFileName) != recordsFileBytes(oldLines())) {
    return "the old file was changed";
  }
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename() != records::recordsFileName) {
      return "a stray file was left: " + entry.path().filename().string();
    }
  }
  return "kept";
}

// A disk that refuses the new file. Where the system lets the test mount a file system of its
// own, the fault is real; otherwise the file service is told to fail with the same error.
struct DiskFault {
  const char* name;
  const char* mountOptions;  // of the tmpfs that holds the old file
  bool readOnly;             // remounted read-only once the old file is there
  int osError;               // the same fault, injected
  machine::Files::SaveStep step;
  int failure;         // what the error handler is told
  const char* reason;  // and the terminal, after the file's name
};

void PrintTo(const DiskFault& fault, std::ostream* out) {
  *out << fault.name;
}

class SaveOnAFaultyDisk : public ::testing::TestWithParam<DiskFault> {};

TEST_P(SaveOnAFaultyDisk, FailsWithItsNumberAndKeepsTheOldFile) {
  const DiskFault& fault = GetParam();
  TempDir dir;
  const std::optional<std::string> report = inPrivateMounts([&] {
    if (::mount("durlo-test", dir.path().c_str(), "tmpfs", 0, fault.mountOptions) != 0) {
      return "no tmpfs: " + std::to_string(errno);
    }
    writeFile(dir.path() / records::recordsFileName, recordsFileBytes(oldLines()));
    if (fault.readOnly &&
        ::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return "no read-only remount: " + std::to_string(errno);
    }
    QuittingProgram quitting(dir.path());
    const int failure = quitting.save();
    return std::to_string(failure) + " " + whatWasLeft(dir.path()) + "\n" + quitting.told;
  });
  const std::string told = "durlo: error " + std::to_string(fault.failure) + ": cannot write " +
                           (dir.path() / records::recordsFileName).string() + ": " + fault.reason +
                           "; the records of this run are not saved";
  if (report && report->rfind("no ", 0) != 0) {
    EXPECT_EQ(*report, std::to_string(fault.failure) + " kept\n" + told);
    return;
  }
  // No file system of the test's own: the same fault, injected into the file service.
  writeFile(dir.path() / records::recordsFileName, recordsFileBytes(oldLines()));
  QuittingProgram quitting(dir.path());
  quitting.m.files.injectWriteFailure(fault.osError, fault.step);
  EXPECT_EQ(quitting.save(), fault.failure);
  EXPECT_EQ(whatWasLeft(dir.path()), "kept");
  EXPECT_EQ(quitting.told, told);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveOnAFaultyDisk,
    ::testing::Values(
        // One page of room, which the old file takes.
        DiskFault{"FullFileSystem", "size=4k", false, ENOSPC, machine::Files::SaveStep::write, 61,
                  "No space left on device"},
        DiskFault{"ReadOnlyDirectory", "size=64k", true, EROFS, machine::Files::SaveStep::create,
                  70, "Read-only file system"}),
    [](const ::testing::TestParamInfo<DiskFault>& param) { return std::string(param.param.name); });

// A child saves the records over and over, two files in turn, until it is killed at a moment
// drawn from a fixed seed. Whenever it dies, the file is one of the two whole files and loads
// as such. The two differ in their speed byte, which a save writes as the run read it: their
// records are the same, so that each save keeps them against the stored ones.
TEST(SaveKilled, AtAnyMomentLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  const fs::path file = dir.path() / records::recordsFileName;
  const auto bytesOf = [](int speed) {
    const std::array<std::string, 6> lines = newLines();
    return recordsFileBytes(speed, {lines[1], lines[2], lines[3], lines[4], lines[5]});
  };
  const std::string oldBytes = bytesOf(41);
  const std::string newBytes = bytesOf(40);
  writeFile(file, oldBytes);
  std::mt19937 moments(20240601);
  std::uniform_int_distribution<int> microseconds(0, 3000);
  int sawOld = 0, sawNew = 0;
  for (int kill = 0; kill < 40; ++kill) {
    const testing_support::Child child = testing_support::startChild([&](const auto& tell) {
      QuittingProgram quitting(dir.path());
      for (bool fresh = true, first = true;; fresh = !fresh, first = false) {
        quitting.p.state.speedFactor = fresh ? 40 : 41;
        if (quitting.save() != 0) ::_exit(1);
        if (first) tell('s');
      }
    });
    ASSERT_GE(child.pid, 0);
    const bool saving = child.told == 's';
    // The kill lands in the saves that follow the first one.
    if (saving) std::this_thread::sleep_for(std::chrono::microseconds(microseconds(moments)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(saving && WIFSIGNALED(status)) << "the saving child stopped by itself";
    const std::string bytes = readFile(file);
    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes)
        << "after kill " << kill << " the file holds " << bytes.size() << " bytes of neither";
    (bytes == oldBytes ? sawOld : sawNew)++;
  }
  // Both outcomes came up, so the kills did land at different moments of the saves.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace faults
