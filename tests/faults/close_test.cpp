// The window closed (or the process told to stop) in the middle of a game: a record the game
// has already passed is not lost, and a run that passed none leaves the file as it was.
#include <gtest/gtest.h>

#include <functional>

#include "game/pace.h"
#include "records/records_file.h"
#include "support/program_run.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using testing_support::ms;
using testing_support::recordLine;
using testing_support::recordsFileBytes;
namespace keys = testing_support::keys;

constexpr machine::Time tickPause = game::tickPause(5, game::shippedSpeedFactor);
// A note of the record fanfare: sixty-fourth notes at tempo 255, staccato, are 6-unit tones.
constexpr machine::Time fanfareTone = 6 * machine::soundUnit;

// Tells when a tone of the record fanfare is played.
class FanfareEar : public machine::AudioSink {
 public:
  explicit FanfareEar(bool& heard) : heard_(heard) {}
  void schedule(const machine::ToneEntry& entry) override {
    if (entry.foreground && entry.units == fanfareTone / machine::soundUnit) heard_ = true;
  }
  void silenceFrom(machine::Time) override {}

 private:
  bool& heard_;
};

// The whole program on the virtual clock, in a directory of its own holding `fileBytes` as
// durlo.rec. The player types HELENE, chooses option 5 and starts it; the game runs on
// without keys. The close comes in the first tick pause for which `closeNow` says so.
class CloseDuringAGame : public ::testing::Test {
 protected:
  void run(const std::string& fileBytes, const std::function<bool(machine::Time)>& closeNow) {
    program.installRecords(fileBytes);
    machine::Time at = program.type(ms(500), "HELENE");
    for (int k = 0; k < 4; ++k, at += ms(50)) program.press(at, keys::down);
    program.press(at, keys::enter);
    FanfareEar ear(fanfareHeard);
    program.m.tones.addSink(&ear);
    hosts::VirtualClock& clock = program.h.clock;
    clock.onWait([&](machine::Time until) {
      const machine::Time length = until - clock.now();
      if (length == tickPause && closeNow(clock.now())) {
        closedInGame = true;
        throw machine::CloseRequest();
      }
    });
    // Should the game end first, the window closes in the menu after it.
    program.closeAt(ms(120'000));
    EXPECT_EQ(program.run(), 0);
    EXPECT_TRUE(closedInGame) << "the game was over before the close";
  }
  fs::path file() const { return program.recordsPath(); }

  testing_support::ProgramRun program;
  bool fanfareHeard = false;
  bool closedInGame = false;
};

// Option 5's record is 000, so the first placement decision passes it with the fanfare; the
// close comes in the pause of that very tick.
TEST_F(CloseDuringAGame, AfterTheRecordWasPassedWritesIt) {
  std::array<std::string, 6> lines{"",
                                   recordLine(120, "ZAMBOR"),
                                   recordLine(45, "ZAMBOR"),
                                   recordLine(300, "ZAMBOR"),
                                   recordLine(7, "ZAMBOR"),
                                   recordLine(0, "")};
  run(recordsFileBytes(lines), [&](machine::Time) { return fanfareHeard; });
  lines[5] = recordLine(1, "HELENE");
  EXPECT_EQ(testing_support::readFile(file()), recordsFileBytes(lines));
}

// No record passed: the file is not written at all (its bytes after the first block, which a
// save would drop, are still there).
TEST_F(CloseDuringAGame, WithoutARecordLeavesTheFileAlone) {
  std::array<std::string, 6> lines;
  for (int option = 1; option <= 5; ++option) lines[option] = recordLine(999, "ZAMBOR");
  const std::string bytes = recordsFileBytes(lines) + "and more after the block";
  int ticks = 0;
  run(bytes, [&](machine::Time) { return ++ticks == 10; });
  EXPECT_FALSE(fanfareHeard);
  EXPECT_EQ(testing_support::readFile(file()), bytes);
}

}  // namespace
}  // namespace faults
