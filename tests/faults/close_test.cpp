// The window closed (or the process told to stop) in the middle of a game: a record the game
// has already passed is not lost, and a run that passed none leaves the file as it was.
#include <gtest/gtest.h>

#include <functional>

#include "app/program.h"
#include "assets/font.h"
#include "faults/fault_fixture.h"
#include "game/pace.h"
#include "records/records_file.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using machine::fromMilliseconds;

constexpr machine::Time tickPause = (27 * game::shippedSpeedFactor + 1701) * game::pauseStep;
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
    testing_support::writeFile(file(), fileBytes);
    machine::headless::VirtualClock clock({1987, 3, 5, 13, 5, 7, 0});
    machine::Machine m(clock, assets::cp437Font(), dir.path());
    machine::Time at = fromMilliseconds(500);
    const auto press = [&](machine::Key key) {
      clock.schedule(at, [&m, key] { m.keyPressed(key); });
      at += fromMilliseconds(50);
    };
    for (const char c : std::string("HELENE")) press({static_cast<std::uint8_t>(c), 0});
    for (int k = 0; k < 4; ++k) press(downArrow);
    press({13, 28});
    FanfareEar ear(fanfareHeard);
    m.tones.addSink(&ear);
    clock.onWait([&](machine::Time until) {
      const machine::Time length = until - clock.now();
      if (length == tickPause && closeNow(clock.now())) {
        closedInGame = true;
        throw machine::CloseRequest();
      }
    });
    // Should the game end first, the window closes in the menu after it.
    clock.schedule(fromMilliseconds(120'000), [] { throw machine::CloseRequest(); });
    EXPECT_EQ(app::runProgram(m), 0);
    EXPECT_TRUE(closedInGame) << "the game was over before the close";
  }
  fs::path file() const { return dir.path() / records::recordsFileName; }

  testing_support::TempDir dir;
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
