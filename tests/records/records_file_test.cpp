// The records file: its 128-byte layout, loading whatever the file holds, the record value.
#include "records/records_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>

#include "game/pace.h"
#include "game/record_value.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace {

using testing_support::HeadlessMachine;

// A program over a headless machine in its own directory.
struct RecordsTest : ::testing::Test {
  std::filesystem::path file() const { return h.dir.path() / "durlo.rec"; }
  // Declared before p, which is built from h.m: members are initialised in this order and
  // destroyed in reverse.
  HeadlessMachine h;
  game::Program p{h.m, {}, &assets::spriteSet()};
};

// Each line is 23 bytes: three digits, a space, code 0xAF, nine places for the name, a space, and
// the date as 2 + 1 + 2 + 1 + 2. The literals are split after their hex escapes because an escape
// swallows every hex digit that follows it: "\xFA03" would be one code.
const std::array<std::string, 5> lines{
    "123 \xAF"
    "PAUL      05\xFA"
    "03\xFA"
    "87",
    "042 \xAF"
    "A\x1A"
    "B       24\xFA"
    "12\xFA"
    "99",  // a name holding code 26
    "000 \xAF"
    "          01\xFA"
    "01\xFA"
    "00",
    "999 \xAF"
    "ABCDEFGHI 31\xFA"
    "12\xFA"
    "86",
    "007 \xAF"
    " x y z    15\xFA"
    "08\xFA"
    "87",
};

TEST_F(RecordsTest, ASavedFileIsOneBlockAndLoadsBackUnchanged) {
  std::array<std::string, 5> stored = lines;
  // The lengths are given because the name holds a zero byte, at which a plain C string would end.
  // The parts are 5 + 9 + 9 = 23 bytes, with code 26 in the places of the score.
  stored[4] = std::string("\x1A\x1A\x1A \xAF", 5) + std::string("\0\1\2\3\4\5\6\7\x0B", 9) +
              std::string(
                  " 15\xFA"
                  "08\xFA"
                  "87");
  // 0 and 255 are the ends of a byte, and 255 would come back as -1 if it were read as a signed
  // char. 26 is also the end-of-file mark, which must not end the load when it is the first byte.
  for (int speed : {0, 26, 255, 40}) {
    SCOPED_TRACE(testing::Message() << "speed byte " << speed);
    p.state.speedFactor = static_cast<game::Int>(speed);
    for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = stored[option - 1];
    // Set in each pass, so the test does not depend on what a save leaves in the flag.
    p.state.recordsChanged = 1;
    records::saveRecords(p);

    const std::string bytes = testing_support::readFile(file());
    // The speed byte and 5 × 23 characters make 116 bytes, the line end and the mark bring them to
    // 119, and nine zeros fill the block to 128.
    EXPECT_EQ(bytes, testing_support::recordsFileBytes(speed, stored));
    EXPECT_TRUE(testing_support::showsText(h.m.screen, 22, 2, "J'enregistre les records..."));

    // A second program starts with a state of its own, so the values compared below can only come
    // from the file.
    game::Program loaded{h.m, {}, nullptr};
    records::loadRecords(loaded);
    EXPECT_EQ(loaded.state.speedFactor, speed);
    for (int option = 1; option <= 5; ++option) {
      EXPECT_EQ(loaded.state.recordLines[option], stored[option - 1]) << "option " << option;
    }
  }
}

TEST_F(RecordsTest, WithoutANewRecordSavingTouchesNothing) {
  const std::string odd = "whatever the player keeps in this file";
  testing_support::writeFile(file(), odd);
  // The state holds records worth saving, but recordsChanged is left as the program starts with
  // it; that flag alone decides here.
  p.state.speedFactor = 40;
  for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = lines[option - 1];
  records::saveRecords(p);
  EXPECT_EQ(testing_support::readFile(file()), odd);
  // ASSERT stops at the first coloured pixel instead of reporting a failure for each one.
  for (std::uint8_t colour : h.m.screen.pixels()) ASSERT_EQ(colour, 0) << "no save message";

  // The same with no file at all: the save must not create one.
  std::filesystem::remove(file());
  records::saveRecords(p);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// What the game reads at `offset` of a file: its bytes, code 0 to the end of its last block,
// code 26 after that.
char readAt(const std::string& bytes, std::size_t offset) {
  // Rounds up to whole 128-byte blocks: 0 stays 0, 1 and 117 give 128, 300 gives 384.
  const std::size_t blocks = (bytes.size() + 127) / 128 * 128;
  if (offset < bytes.size()) return bytes[offset];
  // With 50 bytes, offsets 50 to 127 read as code 0. An empty file has no block, so even offset 0
  // reads as code 26.
  return offset < blocks ? '\0' : '\x1A';
}

void expectLoadedAsRead(game::Program& p, const std::string& bytes) {
  // Plain char may be signed: without the cast a byte of 200 would be compared as -56.
  EXPECT_EQ(p.state.speedFactor, static_cast<unsigned char>(readAt(bytes, 0)));
  for (int option = 1; option <= 5; ++option) {
    std::string expected;
    for (int k = 0; k < 23; ++k) {
      // Option 1 starts at offset 1 and option 5 at 93, so the last character read is at 115.
      expected += readAt(bytes, static_cast<std::size_t>(1 + 23 * (option - 1) + k));
    }
    EXPECT_EQ(p.state.recordLines[option], expected) << "option " << option;
  }
}

TEST_F(RecordsTest, FilesOfAnyLengthLoadTheirFirst116BytesAsTheyStand) {
  // The sizes stand around the edges: no block, the speed byte alone, a cut inside a line, one
  // byte short of the 116 that are read, exactly those, one more, and several blocks.
  for (std::size_t size : {0u, 1u, 50u, 115u, 116u, 117u, 300u}) {
    SCOPED_TRACE(testing::Message() << size << " bytes");
    std::string bytes(size, '\0');
    // 37 is odd, so 256 neighbouring bytes all differ and a shifted read shows up. Offset 35 gives
    // 37 × 35 + 11 = 1306, which is 26 in its low byte: the longer files hold an end-of-file mark
    // inside option 2's line, and loading has to go on past it.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((37 * i + 11) & 0xFF);
    testing_support::writeFile(file(), bytes);
    game::Program loaded{h.m, {}, nullptr};
    records::loadRecords(loaded);
    expectLoadedAsRead(loaded, bytes);
  }
}

TEST_F(RecordsTest, AnEmptyFileReadsAsEndOfFileMarksThroughout) {
  testing_support::writeFile(file(), "");
  records::loadRecords(p);
  EXPECT_EQ(p.state.speedFactor, 26);
  for (int option = 1; option <= 5; ++option) {
    EXPECT_EQ(p.state.recordLines[option], std::string(23, '\x1A'));
  }
}

TEST_F(RecordsTest, RandomFilesLoadWithoutComplaint) {
  // The fixed seed gives the same fifty files in every run, so a failure can be repeated.
  std::mt19937 random(20241130);
  for (int round = 0; round < 50; ++round) {
    // From 0 to 399 bytes, that is from no block up to four.
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    testing_support::writeFile(file(), bytes);
    game::Program loaded{h.m, {}, nullptr};
    records::loadRecords(loaded);
    expectLoadedAsRead(loaded, bytes);
  }
}

TEST_F(RecordsTest, MissingOrUnreadableFilesFailWithTheirNumbers) {
  // One call serves both cases. failureOf gives 0 for a load that succeeds, so each number below
  // also shows that the load failed.
  const auto load = [&] { records::loadRecords(p); };
  EXPECT_EQ(testing_support::failureOf(load), 53);
  // A directory now takes the file's name: the path exists, but there is no file to read.
  std::filesystem::create_directory(file());
  EXPECT_EQ(testing_support::failureOf(load), 71);
}

TEST_F(RecordsTest, TheShippedFileIsInTheGamesOwnLayoutWithNoRecordsYet) {
  const std::string shipped = testing_support::shippedRecords();
  testing_support::writeFile(file(), shipped);
  records::loadRecords(p);
  EXPECT_EQ(p.state.speedFactor, game::shippedSpeedFactor);
  std::array<std::string, 5> loaded;
  for (int option = 1; option <= 5; ++option) {
    loaded[option - 1] = p.state.recordLines[option];
    EXPECT_EQ(game::recordValue(loaded[option - 1]), 0);
    // The two characters after the score show that the lines start at the right offsets.
    EXPECT_EQ(loaded[option - 1].substr(3, 2), " \xAF");
  }
  // Rebuilding the file from the loaded values also checks the 12 bytes after the lines, which
  // loading does not put into the state.
  EXPECT_EQ(shipped, testing_support::recordsFileBytes(game::shippedSpeedFactor, loaded));
}

// Two games played from one folder: this run read the file at its start, another game saved
// its records since, and this run saves now. Each option keeps the better line; the run's
// speed byte is written as it read it.
struct TwoGamesCase {
  const char* name;
  // Entry 0 is unused, as in the state's recordLines, so the array can be assigned to it whole.
  std::array<std::string, 6> run;                    // the run's records at its save
  std::optional<std::array<std::string, 6>> stored;  // what the other game left (nothing: removed)
  std::array<std::string, 6> saved;
};

TEST_F(RecordsTest, TwoGamesInOneFolderKeepEachOptionsBetterLine) {
  using testing_support::recordLine;
  const std::array<std::string, 6> start{"",
                                         recordLine(120, "ZAMBOR"),
                                         recordLine(45, "ZAMBOR"),
                                         recordLine(300, "ZAMBOR"),
                                         recordLine(7, "ZAMBOR"),
                                         recordLine(0, "")};
  // Takes the records by value: start stays as it is, and calls can be nested to change several
  // options.
  const auto with = [&](std::array<std::string, 6> records, int option, int score,
                        const char* name) {
    records[option] = recordLine(score, name);
    return records;
  };
  const auto both = with(with(start, 1, 150, "HELENE"), 2, 46, "PAUL");
  // A run's line replaces the stored one only with a higher score: 170 beats 150, while 150
  // against a stored 150 leaves PAUL's line.
  const TwoGamesCase cases[] = {
      {"another option's record stays", with(start, 1, 150, "HELENE"), with(start, 2, 46, "PAUL"),
       both},
      {"the other game's higher record stays", with(start, 1, 150, "HELENE"),
       with(start, 1, 170, "PAUL"), with(start, 1, 170, "PAUL")},
      {"the run's higher record wins", with(start, 1, 170, "HELENE"), with(start, 1, 150, "PAUL"),
       with(start, 1, 170, "HELENE")},
      {"an equal score does not beat the stored line", with(start, 1, 150, "HELENE"),
       with(start, 1, 150, "PAUL"), with(start, 1, 150, "PAUL")},
      {"each game's records in several options",
       with(with(start, 1, 150, "HELENE"), 5, 9, "HELENE"),
       with(with(start, 5, 12, "PAUL"), 2, 46, "PAUL"),
       with(with(with(start, 1, 150, "HELENE"), 5, 12, "PAUL"), 2, 46, "PAUL")},
      {"a removed file gets the run's records", with(start, 4, 8, "HELENE"), std::nullopt,
       with(start, 4, 8, "HELENE")},
  };
  for (const TwoGamesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before has saved; the case without a stored file depends on it.
    std::filesystem::remove(file());
    if (c.stored)
      testing_support::writeFile(file(), testing_support::recordsFileBytes(
                                             40, {c.stored->at(1), c.stored->at(2), c.stored->at(3),
                                                  c.stored->at(4), c.stored->at(5)}));
    // The stored file has speed byte 40, so 41 in the result shows that the byte comes from the
    // run and not from the file.
    p.state.speedFactor = 41;
    p.state.recordLines = c.run;
    p.state.recordsChanged = 1;
    records::saveRecords(p);
    EXPECT_EQ(testing_support::readFile(file()),
              testing_support::recordsFileBytes(
                  41, {c.saved[1], c.saved[2], c.saved[3], c.saved[4], c.saved[5]}));
  }
}

// A save takes the folder's turn: while another game holds it, this one waits, then reads
// what the other saved. Here the test is the other game: it holds the turn from before the
// save starts, stores its record and lets go.
TEST_F(RecordsTest, ASaveWaitsForTheOtherGamesTurnAndKeepsItsRecord) {
  using testing_support::recordLine;
  std::array<std::string, 5> stored{recordLine(120), recordLine(45), recordLine(300), recordLine(7),
                                    recordLine(0)};
  testing_support::writeFile(file(), testing_support::recordsFileBytes(40, stored));
  // Taken before the child starts, so the child cannot get the turn first.
  std::optional<machine::Files::SaveTurn> other(h.m.files.waitForSaveTurn("durlo.rec"));
  const testing_support::Child child = testing_support::startChild([&](const auto& tell) {
    other.reset();  // the parent's copy of the lock's file stays, and the lock with it
    // A folder's lock is the process's: another process finds it taken.
    const int folder = ::open(h.dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes the call return at once instead of waiting, and EWOULDBLOCK tells a lock held
    // elsewhere from any other failure.
    const bool taken = ::flock(folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // From here on the changes go to the child's own copy of the program; the parent's p stays as
    // it was.
    p.state.speedFactor = 40;
    for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = stored[option - 1];
    p.state.recordLines[1] = recordLine(150, "HELENE");
    p.state.recordsChanged = 1;
    // Told before the save, which waits for the turn: the parent lets go only after hearing this,
    // so telling later would leave both waiting.
    tell(taken ? 't' : 'f');
    records::writeRecordsFile(p);
  });
  ASSERT_GE(child.pid, 0);
  const char taken = child.told;
  EXPECT_EQ(taken, 't') << "the held turn is a lock on the folder";
  std::array<std::string, 5> others = stored;
  // Index 2 is option 3, whose score goes from 300 to 301. The child still holds 300, so a save
  // that had read the file before its wait would lose this record.
  others[2] = recordLine(301, "PAUL");
  testing_support::writeFile(file(), testing_support::recordsFileBytes(40, others));
  // Lets go only after the file is written, so the child's save finds the new record.
  other.reset();
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The result has both records: the child's 150 beats the stored 120 in option 1, and the stored
  // 301 stays in option 3.
  others[0] = recordLine(150, "HELENE");
  EXPECT_EQ(testing_support::readFile(file()), testing_support::recordsFileBytes(40, others));
}

}  // namespace
