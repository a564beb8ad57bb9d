// Where a window run started without durlo.rec keeps its records: the player's data folder,
// given the shipped file once, unless the current folder has its own.
#include "hosts/player_records.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A file of the tree, its folders made.
void place(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  writeFile(path, bytes);
}

// The shipped file is found where the package puts it and where the build tree has it.
TEST(PlayerRecords, TheShippedFileIsFoundAsThePackageAndTheBuildLayItOut) {
  struct Case {
    const char* name;
    fs::path program;  // inside the tree
    fs::path records;  // the file laid out beside it, none for ""
  };
  const Case cases[] = {
      {"installed", "usr/games/durlo", fs::path("usr/games") / DURLO_RECORDS_FROM_BIN},
      {"build tree", "build/release/durlo", "build/release/data/durlo.rec"},
      {"neither", "bin/durlo", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tree;
    place(tree.path() / c.program, "a program");
    if (!c.records.empty()) place(tree.path() / c.records, "records");
    const auto found = hosts::shippedRecords(tree.path() / c.program);
    if (c.records.empty()) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(fs::canonical(*found), fs::canonical(tree.path() / c.records));
    }
  }
}

struct Player {
  TempDir home, current, install;
  fs::path shipped = install.path() / "durlo.rec";
  fs::path data = home.path() / ".local/share/durlo";
  hosts::Environment env = [this](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME") return home.path().string();
    return std::nullopt;
  };
  Player() { writeFile(shipped, std::string(128, 'S')); }
  std::optional<fs::path> folder() {
    return hosts::playersRecordsFolder(env, current.path(), shipped);
  }
};

TEST(PlayerRecords, TheFirstRunPutsTheShippedFileInTheDataFolderAndLaterOnesKeepIt) {
  Player player;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(player.folder(), player.data);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "durlo: your records are kept in " + (player.data / "durlo.rec").string() + "\n");
  EXPECT_EQ(readFile(player.data / "durlo.rec"), std::string(128, 'S'));
  writeFile(player.data / "durlo.rec", "the player's records");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(player.folder(), player.data);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "told once";
  EXPECT_EQ(readFile(player.data / "durlo.rec"), "the player's records");
  EXPECT_EQ(std::distance(fs::directory_iterator(player.data), fs::directory_iterator()), 1)
      << "nothing else left there";
}

TEST(PlayerRecords, ARecordsFileInTheCurrentFolderWins) {
  Player player;
  writeFile(player.current.path() / "durlo.rec", "here");
  EXPECT_EQ(player.folder(), std::nullopt);
  EXPECT_FALSE(fs::exists(player.data)) << "nothing made";
}

// Without the shipped file the run still plays in the data folder, where the error handler
// then says the records file is missing.
TEST(PlayerRecords, WithoutTheShippedFileTheFolderIsStillTheDataFolderAndItIsTold) {
  Player player;
  fs::remove(player.shipped);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(player.folder(), player.data);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "durlo: cannot read the shipped records file " + player.shipped.string() +
                      ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(player.data / "durlo.rec"));
}

}  // namespace
