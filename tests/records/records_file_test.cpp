// The records file: its 128-byte layout, loading whatever the file holds, the record value.
#include "records/records_file.h"

#include <gtest/gtest.h>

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
  HeadlessMachine h;
  game::Program p{h.m, {}, &assets::spriteSet()};
};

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
  stored[4] = std::string("\x1A\x1A\x1A \xAF", 5) + std::string("\0\1\2\3\4\5\6\7\x0B", 9) +
              std::string(
                  " 15\xFA"
                  "08\xFA"
                  "87");
  for (int speed : {0, 26, 255, 40}) {
    SCOPED_TRACE(testing::Message() << "speed byte " << speed);
    p.state.speedFactor = static_cast<game::Int>(speed);
    for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = stored[option - 1];
    p.state.recordsChanged = 1;
    records::saveRecords(p);

    const std::string bytes = testing_support::readFile(file());
    EXPECT_EQ(bytes, testing_support::recordsFileBytes(speed, stored));
    EXPECT_TRUE(testing_support::showsText(h.m.screen, 22, 2, "J'enregistre les records..."));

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
  p.state.speedFactor = 40;
  for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = lines[option - 1];
  records::saveRecords(p);
  EXPECT_EQ(testing_support::readFile(file()), odd);
  for (std::uint8_t colour : h.m.screen.pixels()) ASSERT_EQ(colour, 0) << "no save message";

  std::filesystem::remove(file());
  records::saveRecords(p);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// What the game reads at `offset` of a file: its bytes, code 0 to the end of its last block,
// code 26 after that.
char readAt(const std::string& bytes, std::size_t offset) {
  const std::size_t blocks = (bytes.size() + 127) / 128 * 128;
  if (offset < bytes.size()) return bytes[offset];
  return offset < blocks ? '\0' : '\x1A';
}

void expectLoadedAsRead(game::Program& p, const std::string& bytes) {
  EXPECT_EQ(p.state.speedFactor, static_cast<unsigned char>(readAt(bytes, 0)));
  for (int option = 1; option <= 5; ++option) {
    std::string expected;
    for (int k = 0; k < 23; ++k) {
      expected += readAt(bytes, static_cast<std::size_t>(1 + 23 * (option - 1) + k));
    }
    EXPECT_EQ(p.state.recordLines[option], expected) << "option " << option;
  }
}

TEST_F(RecordsTest, FilesOfAnyLengthLoadTheirFirst116BytesAsTheyStand) {
  for (std::size_t size : {0u, 1u, 50u, 115u, 116u, 117u, 300u}) {
    SCOPED_TRACE(testing::Message() << size << " bytes");
    std::string bytes(size, '\0');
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
  std::mt19937 random(20241130);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    testing_support::writeFile(file(), bytes);
    game::Program loaded{h.m, {}, nullptr};
    records::loadRecords(loaded);
    expectLoadedAsRead(loaded, bytes);
  }
}

TEST_F(RecordsTest, MissingOrUnreadableFilesFailWithTheirNumbers) {
  const auto load = [&] { records::loadRecords(p); };
  EXPECT_EQ(testing_support::failureOf(load), 53);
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
    EXPECT_EQ(loaded[option - 1].substr(3, 2), " \xAF");
  }
  EXPECT_EQ(shipped, testing_support::recordsFileBytes(game::shippedSpeedFactor, loaded));
}

}  // namespace
