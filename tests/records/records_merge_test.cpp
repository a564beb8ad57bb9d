// Two copies of the records file: the image of the file a save writes, and how a page keeps
// the better line of each option when another game saved meanwhile.
#include "records/records_merge.h"

#include <gtest/gtest.h>

#include "records/records_file.h"
#include "support/program_run.h"
#include "support/records_text.h"

namespace {

using testing_support::HeadlessMachine;

using testing_support::recordLine;
// Takes the five lines as a braced list, option 1 first; a line that is not 23 characters long
// makes it throw.
const auto file = [](int speed, const std::array<std::string, 5>& lines) {
  return testing_support::recordsFileBytes(speed, lines);
};
// Score 000 and a blank name, so any line with points beats it.
const std::string nobody = recordLine(0, "");

TEST(RecordsFileImage, IsTheFileASaveWrites) {
  HeadlessMachine h;
  game::Program p{h.m, {}, nullptr};
  p.state.speedFactor = 26;
  for (int option = 1; option <= 5; ++option)
    p.state.recordLines[option] = recordLine(option, "ANNE");
  // The directory is new and holds no records file, so there are no stored lines to merge and the
  // file shows this state alone.
  records::writeRecordsFile(p);
  EXPECT_EQ(records::recordsFileImage(p.state),
            testing_support::readFile(h.dir.path() / "durlo.rec"));
}

TEST(RecordsFileImage, LooksLikeARecordsFileOnlyWhenItIsOne) {
  EXPECT_TRUE(records::looksLikeRecordsFile(testing_support::shippedRecords()));
  EXPECT_TRUE(records::looksLikeRecordsFile(file(40, {nobody, nobody, nobody, nobody, nobody})));
  // The right length is not enough: 128 bytes of one code are refused, whether zeros or letters.
  EXPECT_FALSE(records::looksLikeRecordsFile(std::string(128, '\0')));
  EXPECT_FALSE(records::looksLikeRecordsFile(std::string(128, 'x')));
  EXPECT_FALSE(records::looksLikeRecordsFile("x"));
  // Only the score of option 5 is spoilt, with letters for digits, so the check has to reach the
  // last line.
  EXPECT_FALSE(records::looksLikeRecordsFile(
      file(40, {nobody, nobody, nobody, nobody, "abc" + nobody.substr(3)})));
}

TEST(MergedRecords, KeepsTheBetterLineOfEachOption) {
  const std::string anne = recordLine(120, "ANNE"), paul = recordLine(90, "PAUL");
  const std::string zoe = recordLine(120, "ZOE");
  struct Case {
    const char* what;
    std::array<std::string, 5> stored, ours;
    // Empty when the stored copy already has the better line of every option and nothing needs to
    // be written.
    std::optional<std::array<std::string, 5>> merged;
  };
  const Case cases[] = {
      {"each game beat a record of its own",
       {anne, nobody, nobody, nobody, nobody},
       {nobody, nobody, paul, nobody, nobody},
       std::array{anne, nobody, paul, nobody, nobody}},
      {"both on one option: the higher stays",
       {paul, nobody, nobody, nobody, nobody},
       {anne, nobody, nobody, nobody, nobody},
       std::array{anne, nobody, nobody, nobody, nobody}},
      {"the other game's higher record stays",
       {anne, nobody, nobody, nobody, nobody},
       {paul, nobody, nobody, nobody, nobody},
       std::nullopt},
      {"an equal score beats no record: the stored line stays",
       {anne, nobody, nobody, nobody, nobody},
       {zoe, nobody, nobody, nobody, nobody},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both copies have speed byte 40, so only the lines can make a difference. The stored copy
    // goes first, and the order matters: with equal scores the first one's line stays.
    const auto merged = records::mergedRecords(file(40, c.stored), file(40, c.ours));
    if (!c.merged) {
      EXPECT_EQ(merged, std::nullopt);
    } else {
      EXPECT_EQ(merged, file(40, *c.merged));
    }
  }
}

TEST(MergedRecords, AStoredCopyThatIsNoRecordsFileGivesWayWhole) {
  const std::string ours = file(40, {recordLine(3, "ANNE"), nobody, nobody, nobody, nobody});
  // A stored copy of another form has no lines to compare, so the result is the run's own image,
  // byte for byte.
  EXPECT_EQ(records::mergedRecords("x", ours), ours);
  EXPECT_EQ(records::mergedRecords("", ours), ours);
  // Equal copies have nothing to merge, which gives no result rather than the same bytes again.
  EXPECT_EQ(records::mergedRecords(ours, ours), std::nullopt);
}

}  // namespace
