#include "machine/files.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using machine::Files;
using testing_support::failureOf;
using testing_support::OrdinaryUser;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

std::set<std::string> namesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The error number of saving `text` as the records file (0: saved).
int failedSave(Files& files, const std::string& text) {
  return failureOf([&] {
    files.openForWriting("durlo.rec");
    files.writeText(text);
    files.closeFiles();
  });
}

// Bytes 0..n-1 of a file that starts with the end-of-file mark and holds every code.
std::string sampleBytes(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((26 + i) % 256);
  return bytes;
}

class FilesTest : public testing::Test {
 protected:
  fs::path at(const std::string& name) const { return dir.path() / name; }
  std::string saved(const std::string& text) {
    EXPECT_EQ(failedSave(files, text), 0);
    return readFile(at("durlo.rec"));
  }

  TempDir dir;
  Files files{dir.path()};
};

TEST_F(FilesTest, AFiftyByteFileReadsZerosToItsBlockEndThenEndOfFileMarks) {
  const std::string data(50, 'x');
  writeFile(at("durlo.rec"), data);
  files.openForReading("durlo.rec");
  const std::string chars = files.readChars(200);
  EXPECT_EQ(chars.substr(0, 50), data);
  EXPECT_EQ(chars.substr(50, 78), std::string(78, '\0'));  // characters 51 to 128
  EXPECT_EQ(chars.substr(128), std::string(72, '\x1a'));   // characters 129 on
}

struct BlockCase {
  std::size_t size;
  std::size_t endOfBlocks;  // where the zero filling stops
};

class BlockRule : public FilesTest, public testing::WithParamInterface<BlockCase> {};

// The data comes back as it is, a 26 and a 0 among it too; then zeros, then 26 for ever.
TEST_P(BlockRule, DataThenZerosToTheLastBlockEndThen26) {
  const auto [size, endOfBlocks] = GetParam();
  writeFile(at("durlo.rec"), sampleBytes(size));
  files.openForReading("durlo.rec");
  const std::string chars = files.readChars(400);
  ASSERT_EQ(chars.size(), 400u);
  EXPECT_EQ(chars.substr(0, size), sampleBytes(size));
  EXPECT_EQ(chars.substr(size, endOfBlocks - size), std::string(endOfBlocks - size, '\0'));
  EXPECT_EQ(chars.substr(endOfBlocks), std::string(400 - endOfBlocks, '\x1a'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockRule,
                         testing::Values(BlockCase{0, 0}, BlockCase{1, 128}, BlockCase{50, 128},
                                         BlockCase{127, 128}, BlockCase{128, 128},
                                         BlockCase{130, 256}, BlockCase{256, 256},
                                         BlockCase{300, 384}),
                         [](const auto& param) {
                           return "Bytes" + std::to_string(param.param.size);
                         });

TEST_F(FilesTest, ReadingInPiecesGivesTheSameCharactersAsAtOnce) {
  writeFile(at("durlo.rec"), sampleBytes(130));
  files.openForReading("durlo.rec");
  std::string pieces;
  for (const int n : {1, 22, 105, 0, 3, 200, 69}) pieces += files.readChars(n);
  files.closeFiles();
  files.openForReading("durlo.rec");
  EXPECT_EQ(pieces, files.readChars(400));
}

TEST_F(FilesTest, AMissingFileIsError53AndOpensNothing) {
  EXPECT_EQ(failureOf([&] { files.openForReading("durlo.rec"); }), 53);
  EXPECT_EQ(failureOf([&] { files.readChars(1); }), 5);
}

TEST_F(FilesTest, ARecordsLayoutWriteIsOneBlockWithMarkAndZeros) {
  const std::string lines = sampleBytes(116);
  files.openForWriting("durlo.rec");
  files.writeText(lines);
  files.writeLineEnd();
  files.closeFiles();
  const std::string expected = lines + "\r\n" + '\x1a' + std::string(9, '\0');
  EXPECT_EQ(readFile(at("durlo.rec")), expected);
  EXPECT_EQ(expected.size(), 128u);
}

TEST_F(FilesTest, ZeroFillingStopsAtTheNextMultipleOf128) {
  EXPECT_EQ(saved(""), '\x1a' + std::string(127, '\0'));
  EXPECT_EQ(saved(std::string(127, 'a')), std::string(127, 'a') + '\x1a');
  EXPECT_EQ(saved(std::string(128, 'a')), std::string(128, 'a') + '\x1a' + std::string(127, '\0'));
}

TEST_F(FilesTest, SavingReplacesTheOldFileAndLeavesNothingElse) {
  writeFile(at("durlo.rec"), std::string(300, 'o'));
  EXPECT_EQ(saved("new").size(), 128u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
}

TEST_F(FilesTest, EveryByteRoundTripsTheEndOfFileMarkIncluded) {
  const std::string data = sampleBytes(118);
  saved(data);
  files.openForReading("durlo.rec");
  EXPECT_EQ(files.readChars(118), data);
}

TEST_F(FilesTest, TheOldFileStaysUntouchedUntilTheNewOneIsClosed) {
  writeFile(at("durlo.rec"), "old records");
  files.openForWriting("durlo.rec");
  files.writeText("new records");
  EXPECT_EQ(readFile(at("durlo.rec")), "old records");
  files.closeFiles();
  EXPECT_EQ(readFile(at("durlo.rec")).substr(0, 11), "new records");
}

TEST_F(FilesTest, AbandoningWritesNothingAndLeavesNoTraces) {
  writeFile(at("durlo.rec"), "old records");
  {
    Files other(dir.path());
    other.openForWriting("durlo.rec");
    other.writeText("half a save");
  }  // the end of the program
  files.openForWriting("durlo.rec");
  files.writeText("another");
  files.abandon();
  files.closeFiles();
  EXPECT_EQ(readFile(at("durlo.rec")), "old records");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
}

TEST_F(FilesTest, WritingWithoutAnOpenFileIsABadCall) {
  EXPECT_EQ(failureOf([&] { files.writeText("x"); }), 5);
  EXPECT_EQ(failureOf([&] { files.writeLineEnd(); }), 5);
}

// Failures the operating system really gives, even to root.
struct RealFailure {
  const char* name;
  std::function<void(const fs::path&)> setUp;  // in the test's directory
  const char* filesDirectory;                  // where Files looks, inside it
  bool writing;
  const char* fileName;
  int number;
};

class RealFailures : public testing::TestWithParam<RealFailure> {};

TEST_P(RealFailures, GiveTheGamesErrorNumber) {
  TempDir dir;
  const RealFailure& c = GetParam();
  if (c.setUp) c.setUp(dir.path());
  const auto before = namesIn(dir.path());
  Files files(dir.path() / c.filesDirectory);
  EXPECT_EQ(failureOf([&] {
              if (c.writing) {
                files.openForWriting(c.fileName);
                files.writeText("records");
                files.closeFiles();
              } else {
                files.openForReading(c.fileName);
              }
            }),
            c.number);
  EXPECT_EQ(namesIn(dir.path()), before);
}

const auto aDirectoryNamedDurloRec = [](const fs::path& d) {
  fs::create_directory(d / "durlo.rec");
};
const auto aPlainFileNamedSub = [](const fs::path& d) { writeFile(d / "sub", "x"); };
const auto aSubdirectoryWithRecords = [](const fs::path& d) {
  fs::create_directory(d / "sub");
  writeFile(d / "durlo.rec", "outside");
};

INSTANTIATE_TEST_SUITE_P(
    Operations, RealFailures,
    testing::Values(
        RealFailure{"ReadingADirectory", aDirectoryNamedDurloRec, "", false, "durlo.rec", 71},
        RealFailure{"ReadingInAMissingDirectory", nullptr, "missing", false, "durlo.rec", 53},
        RealFailure{"ReadingUnderAPlainFile", aPlainFileNamedSub, "sub", false, "durlo.rec", 53},
        RealFailure{"WritingOverADirectory", aDirectoryNamedDurloRec, "", true, "durlo.rec", 67},
        RealFailure{"WritingInAMissingDirectory", nullptr, "missing", true, "durlo.rec", 67},
        RealFailure{"WritingUnderAPlainFile", aPlainFileNamedSub, "sub", true, "durlo.rec", 67},
        RealFailure{"ReadingOutsideTheDirectory", aSubdirectoryWithRecords, "sub", false,
                    "../durlo.rec", 53},
        RealFailure{"WritingOutsideTheDirectory", aSubdirectoryWithRecords, "sub", true,
                    "../durlo.rec", 67},
        RealFailure{"ReadingTheDirectoryItself", nullptr, "", false, ".", 53},
        RealFailure{"WritingIntoASubdirectory", aSubdirectoryWithRecords, "", true, "sub/durlo.rec",
                    67},
        RealFailure{"ReadingAnEmptyName", nullptr, "", false, "", 53}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReadOnlyRecords, SavingOverAReadOnlyFileIs70AndKeepsIt) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);  // the directory itself lets anyone write
  writeFile(dir.path() / "durlo.rec", "old records");
  fs::permissions(dir.path() / "durlo.rec",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Files files(dir.path());
  const OrdinaryUser user;
  if (!user.ordinary()) GTEST_SKIP() << "cannot leave root's rights";
  EXPECT_EQ(failedSave(files, "new records"), 70);
  EXPECT_EQ(readFile(dir.path() / "durlo.rec"), "old records");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
}

// A tmpfs mounted for one test, where the test process may mount one (skipped elsewhere).
class TmpfsTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(where_);
    if (::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool remountReadOnly() {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }
  const fs::path& where() const { return where_; }

 private:
  TempDir dir_;
  fs::path where_ = dir_.path() / "disk";
  bool mounted_ = false;
};

TEST_F(TmpfsTest, AWriteProtectedDiskIs70AndKeepsTheOldFile) {
  writeFile(where() / "durlo.rec", "old records");
  if (!remountReadOnly()) GTEST_SKIP() << "cannot remount read-only: " << std::strerror(errno);
  Files files(where());
  EXPECT_EQ(failureOf([&] { files.openForWriting("durlo.rec"); }), 70);
  EXPECT_EQ(failureOf([&] { files.openForReading("missing.rec"); }), 53);
  EXPECT_EQ(readFile(where() / "durlo.rec"), "old records");
  EXPECT_EQ(namesIn(where()), std::set<std::string>{"durlo.rec"});
}

TEST_F(TmpfsTest, AFullDiskIs61AndKeepsTheOldFile) {
  writeFile(where() / "durlo.rec", "old records");
  {
    std::ofstream filler(where() / "filler", std::ios::binary);
    const std::string chunk(4096, 'f');
    while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size()))) filler.flush();
  }
  Files files(where());
  EXPECT_EQ(failedSave(files, std::string(116, 'n')), 61);
  EXPECT_EQ(readFile(where() / "durlo.rec"), "old records");
  EXPECT_EQ(namesIn(where()), (std::set<std::string>{"durlo.rec", "filler"}));
}

using Step = Files::SaveStep;

struct OsFailure {
  int osError;
  int number;
  const char* name;
};

class InjectedFailures : public FilesTest,
                         public testing::WithParamInterface<std::tuple<Step, OsFailure>> {};

// Whatever step of a save fails, the old file stays byte for byte, no temporary file is left
// behind, the failure's number is raised, and the next save works.
TEST_P(InjectedFailures, LeaveTheOldFileWholeAndNothingBehind) {
  const auto [step, failure] = GetParam();
  const auto [osError, number, name] = failure;
  const std::string old = sampleBytes(128);
  writeFile(at("durlo.rec"), old);
  files.injectWriteFailure(osError, step);
  EXPECT_EQ(failureOf([&] {
              files.openForWriting("durlo.rec");
              files.writeText("new records");
              files.writeLineEnd();
              files.closeFiles();
            }),
            number);
  EXPECT_EQ(readFile(at("durlo.rec")), old);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
  EXPECT_EQ(saved("new records").substr(0, 11), "new records");
}

std::string nameOfInjection(const testing::TestParamInfo<InjectedFailures::ParamType>& info) {
  static const char* const steps[] = {"Create", "Write", "Flush", "Close", "Replace"};
  const auto [step, failure] = info.param;
  return steps[static_cast<int>(step)] + std::string("With") + failure.name;
}

// Every step with every failure, but for a folder that refuses the new file for want of
// permission while the old file is writable: that save goes in place (below).
std::vector<std::tuple<Step, OsFailure>> atomicSaveFailures() {
  std::vector<std::tuple<Step, OsFailure>> all;
  for (const Step step : {Step::create, Step::write, Step::flush, Step::close, Step::replace}) {
    for (const OsFailure failure : {OsFailure{ENOSPC, 61, "ENOSPC"},
                                    OsFailure{EDQUOT, 61, "EDQUOT"}, OsFailure{EROFS, 70, "EROFS"},
                                    OsFailure{EACCES, 70, "EACCES"}, OsFailure{EIO, 72, "EIO"}}) {
      if (step == Step::create && failure.osError == EACCES) continue;
      all.emplace_back(step, failure);
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Steps, InjectedFailures, testing::ValuesIn(atomicSaveFailures()),
                         nameOfInjection);

TEST_F(FilesTest, AnInjectedFailureHitsTheNextStepOnly) {
  files.injectWriteFailure(ENOSPC);
  EXPECT_EQ(failureOf([&] { files.openForWriting("durlo.rec"); }), 61);
  files.openForWriting("durlo.rec");
  files.injectWriteFailure(EIO);
  EXPECT_EQ(failureOf([&] { files.closeFiles(); }), 72);
  EXPECT_FALSE(fs::exists(at("durlo.rec")));
  EXPECT_EQ(saved("x").size(), 128u);
}

// --- Odd records files -------------------------------------------------------------------

struct stat statOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Through a symbolic link (or a chain of them), the save replaces the file the link leads to,
// beside it; the links stay links.
TEST_F(FilesTest, SavingThroughASymbolicLinkReplacesItsTarget) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string target;
  };
  const std::vector<Case> cases{
      {"a relative link", {{"durlo.rec", "kept/real.rec"}}, "kept/real.rec"},
      {"an absolute link",
       {{"durlo.rec", (dir.path() / "kept/real.rec").string()}},
       "kept/real.rec"},
      {"a chain of links",
       {{"durlo.rec", "middle.rec"}, {"middle.rec", "kept/real.rec"}},
       "kept/real.rec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    fs::create_directory(here.path() / "kept");
    writeFile(here.path() / c.target, "old records");
    for (const auto& [name, to] : c.links) {
      const std::string pointsTo =
          to.starts_with("/") ? (here.path() / "kept/real.rec").string() : to;
      fs::create_symlink(pointsTo, here.path() / name);
    }
    Files saving(here.path());
    EXPECT_EQ(failedSave(saving, "new records"), 0);
    EXPECT_TRUE(fs::is_symlink(here.path() / "durlo.rec"));
    EXPECT_EQ(readFile(here.path() / c.target).substr(0, 11), "new records");
    EXPECT_EQ(namesIn(here.path() / "kept"), std::set<std::string>{"real.rec"});
  }
}

// A save follows only the player's own links and root's: another user's link (in a folder
// anyone may write to, where the system's own protection of links may be off) could lead it
// to any file the player may write. Such a save is write-protected (70), and both the link and
// what it leads to stay as they are.
TEST(LinkOwners, OnlyThePlayersAndRootsLinksAreFollowed) {
  const struct {
    uid_t owner, player;
    bool followed;
  } cases[] = {
      {1000, 1000, true}, {0, 1000, true}, {0, 0, true}, {1001, 1000, false}, {1000, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(machine::mayFollowLink(c.owner, c.player), c.followed) << c.owner << " " << c.player;
  }
}

TEST_F(FilesTest, AnotherUsersLinkIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a link to another user";
  writeFile(at("root.rec"), "root's own file");
  fs::create_symlink("root.rec", at("durlo.rec"));
  ASSERT_EQ(::lchown(at("durlo.rec").c_str(), 65534, 65534), 0);
  EXPECT_EQ(failedSave(files, "new records"), 70);
  EXPECT_TRUE(fs::is_symlink(at("durlo.rec")));
  EXPECT_EQ(readFile(at("root.rec")), "root's own file");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"durlo.rec", "root.rec"}));
  // The player's own link is followed.
  ASSERT_EQ(::lchown(at("durlo.rec").c_str(), 0, 0), 0);
  EXPECT_EQ(failedSave(files, "new records"), 0);
  EXPECT_EQ(readFile(at("root.rec")).substr(0, 11), "new records");
}

TEST_F(FilesTest, ASaveKeepsTheFilesMode) {
  for (const fs::perms mode :
       {fs::perms(0600), fs::perms(0640), fs::perms(0604), fs::perms(0664), fs::perms(0644)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    writeFile(at("durlo.rec"), "old records");
    fs::permissions(at("durlo.rec"), mode);
    saved("new records");
    EXPECT_EQ(statOf(at("durlo.rec")).st_mode & 07777, static_cast<unsigned>(mode));
  }
}

TEST_F(FilesTest, ASaveKeepsTheFilesOwnerWhereTheProcessMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  writeFile(at("durlo.rec"), "old records");
  ASSERT_EQ(::chown(at("durlo.rec").c_str(), 65534, 65534), 0);
  saved("new records");
  EXPECT_EQ(statOf(at("durlo.rec")).st_uid, 65534u);
  EXPECT_EQ(statOf(at("durlo.rec")).st_gid, 65534u);
}

// A pipe named durlo.rec would hold the start up for ever in open(); it is inaccessible, at
// start-up and at the save, and stays as it is.
TEST_F(FilesTest, APipeOrADeviceIsInaccessibleAndNeverWaitedOn) {
  ASSERT_EQ(::mkfifo(at("durlo.rec").c_str(), 0644), 0);
  EXPECT_EQ(failureOf([&] { files.openForReading("durlo.rec"); }), 71);
  EXPECT_EQ(failedSave(files, "new records"), 71);
  EXPECT_TRUE(fs::is_fifo(at("durlo.rec")));
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});

  fs::remove(at("durlo.rec"));
  fs::create_symlink("/dev/null", at("durlo.rec"));
  EXPECT_EQ(failureOf([&] { files.openForReading("durlo.rec"); }), 71);
  EXPECT_EQ(failureOf([&] { files.openForWriting("durlo.rec"); }), 71);
  EXPECT_TRUE(fs::is_symlink(at("durlo.rec")));
}

// A save killed at the wrong moment leaves its temporary file: the next save removes such
// files, but never one that a running save holds, nor any other file.
TEST_F(FilesTest, ASaveRemovesStaleTemporaryFilesButNoneInUse) {
  const std::string stale = ".durlo.rec-0123456789abcdef.tmp";
  const std::string held = ".durlo.rec-fedcba9876543210.tmp";
  const std::set<std::string> others{".durlo.rec-short.tmp", ".other.rec-0123456789abcdef.tmp",
                                     ".durlo.rec-0123456789ABCDEF.tmp", "notes.txt"};
  for (const std::string& name : others) writeFile(at(name), "x");
  writeFile(at(stale), "half a save");
  writeFile(at(held), "a save going on");
  const int holder = ::open(at(held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  saved("new records");
  ::close(holder);
  std::set<std::string> expected = others;
  expected.insert({"durlo.rec", held});
  EXPECT_EQ(namesIn(dir.path()), expected);
}

TEST_F(FilesTest, TwoSavesAtOnceLeaveEachOthersFileAlone) {
  Files other(dir.path());
  other.openForWriting("durlo.rec");
  other.writeText("the other save");
  EXPECT_EQ(saved("new records").substr(0, 11), "new records");
  other.closeFiles();  // its temporary file is still there to be renamed
  EXPECT_EQ(readFile(at("durlo.rec")).substr(0, 14), "the other save");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
}

// A folder that refuses the new file while the records file itself is writable: the bytes go
// over the old file in place, flushed; without an old file, or for other failures, no save.
TEST_F(FilesTest, AFolderRefusingTheNewFileGetsTheSaveInPlace) {
  struct Case {
    int osError;
    bool oldFile;
    int number;  // 0: saved in place
  };
  for (const Case c : {Case{EACCES, true, 0}, Case{EPERM, true, 0}, Case{EACCES, false, 70},
                       Case{EROFS, true, 70}, Case{ENOSPC, true, 61}}) {
    SCOPED_TRACE(testing::Message() << "errno " << c.osError << (c.oldFile ? "" : ", no file"));
    fs::remove(at("durlo.rec"));
    const std::string old = sampleBytes(300);
    if (c.oldFile) writeFile(at("durlo.rec"), old);
    const ino_t before = c.oldFile ? statOf(at("durlo.rec")).st_ino : 0;
    files.injectWriteFailure(c.osError, Step::create);
    EXPECT_EQ(failedSave(files, "new records"), c.number);
    if (c.number == 0) {
      EXPECT_EQ(readFile(at("durlo.rec")), "new records\x1a" + std::string(116, '\0'));
      EXPECT_EQ(statOf(at("durlo.rec")).st_ino, before) << "the same file, written over";
    } else if (c.oldFile) {
      EXPECT_EQ(readFile(at("durlo.rec")), old);
    }
    EXPECT_EQ(namesIn(dir.path()).size(), c.oldFile ? 1u : 0u);
  }
}

// The same with a folder the player may not write in, as an ordinary user (root writes
// anywhere, so the test runs as nobody when it runs as root).
TEST(ReadOnlyFolder, AWritableRecordsFileIsSavedInPlace) {
  TempDir dir;
  writeFile(dir.path() / "durlo.rec", "old records");
  fs::permissions(dir.path() / "durlo.rec", fs::perms(0666));
  fs::permissions(dir.path(), fs::perms(0555));
  Files files(dir.path());
  {
    const OrdinaryUser user;
    if (!user.ordinary()) GTEST_SKIP() << "cannot leave root's rights";
    EXPECT_EQ(failedSave(files, "new records"), 0);
  }
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(readFile(dir.path() / "durlo.rec"), "new records\x1a" + std::string(116, '\0'));
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.rec"});
}

}  // namespace

namespace {

// A file of the game's surroundings (the settings) is saved the way the records are, with its
// bytes as they are.
TEST(ReplaceFile, WritesTheBytesAsTheyAreAndReplacesAnOldFileLeavingNothingElse) {
  TempDir dir;
  Files files(dir.path());
  files.replaceFile("durlo.conf", "volume = 50\n");
  EXPECT_EQ(readFile(dir.path() / "durlo.conf"), "volume = 50\n") << "no mark, no filling";
  files.replaceFile("durlo.conf", "volume = 60\n");
  EXPECT_EQ(readFile(dir.path() / "durlo.conf"), "volume = 60\n");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.conf"});
  // The records file after it is saved as ever.
  EXPECT_EQ(failedSave(files, "x"), 0);
  EXPECT_EQ(readFile(dir.path() / "durlo.rec").size(), 128u);
}

TEST(ReplaceFile, AFailureIsASavesFailureAndKeepsWhatWasThere) {
  TempDir dir;
  fs::create_directory(dir.path() / "durlo.conf");
  writeFile(dir.path() / "durlo.conf" / "inside", "kept");
  Files files(dir.path());
  EXPECT_EQ(failureOf([&] { files.replaceFile("durlo.conf", "volume = 50\n"); }), 67);
  EXPECT_EQ(readFile(dir.path() / "durlo.conf" / "inside"), "kept");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"durlo.conf"});
}

}  // namespace
