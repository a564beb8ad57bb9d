// What every host on a real clock shares: program time against real time, and when the
// picture is shown. Real moments are passed in, so nothing here sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/presenter.h"
#include "hosts/real_timeline.h"
#include "machine/screen.h"

namespace {

using hosts::RealTimeline;
using machine::timerHz;

constexpr std::int64_t second = 1'000'000'000;

TEST(RealTimeline, ProgramTimeIsDueAtTheStartPlusItsLengthAndRestartMovesTheStart) {
  RealTimeline timeline(5 * second);
  EXPECT_EQ(timeline.deadline(0), 5 * second);
  EXPECT_EQ(timeline.deadline(timerHz), 6 * second);
  EXPECT_DOUBLE_EQ(timeline.programTimeAt(7 * second), 2.0 * timerHz);
  timeline.restart(10 * second);
  EXPECT_EQ(timeline.deadline(timerHz), 11 * second);
}

TEST(RealTimeline, OnlyALongStopIsLeftBehindAShortLagIsMadeUp) {
  struct Case {
    std::int64_t lag;
    std::int64_t nextDeadline;  // of program time 2 s, after the wait for 1 s
  };
  const Case cases[] = {
      {0, 2 * second},
      {RealTimeline::largestLag, 2 * second},
      {RealTimeline::largestLag + 1, 2 * second + RealTimeline::largestLag + 1},
      {30 * second, 32 * second},
  };
  for (const Case& c : cases) {
    RealTimeline timeline(0);
    timeline.keepUp(timeline.deadline(timerHz), second + c.lag);
    EXPECT_EQ(timeline.deadline(2 * timerHz), c.nextDeadline) << "lag " << c.lag;
  }
}

struct CountingDisplay : machine::Display {
  void present(const machine::Screen& screen) override {
    shown.push_back(screen.pixelColour(0, 0));
  }
  std::vector<int> shown;
};

class Presenting : public ::testing::Test {
 protected:
  static constexpr std::int64_t refresh = 16'000'000;
  void SetUp() override { presenter.attach(screen); }
  CountingDisplay display;
  hosts::Presenter presenter{display, refresh};
  machine::Screen screen;
};

TEST_F(Presenting, TheFirstPictureAtOnceThenNothingWhileTheScreenStandsStill) {
  presenter.presentIfDue(refresh);
  EXPECT_EQ(display.shown.size(), 1u);
  EXPECT_EQ(presenter.firstPresent(), refresh);
  EXPECT_FALSE(presenter.wanted());
  for (int k = 2; k < 10; ++k) presenter.presentIfDue(k * refresh);
  EXPECT_EQ(display.shown.size(), 1u);
  EXPECT_EQ(presenter.wakeBy(50 * refresh), 50 * refresh) << "no reason to wake early";
}

// The clock's text turned and was shown after a quiet spell; a key's change a millisecond
// later is shown at once, not a refresh after the clock's picture. A third picture in the
// same refresh waits for the next.
TEST_F(Presenting, AChangeRightAfterALonePictureIsShownAtOnce) {
  presenter.presentIfDue(refresh);
  screen.setPixel(0, 0, 3);
  EXPECT_TRUE(presenter.wanted());
  EXPECT_EQ(presenter.wakeBy(50 * refresh), refresh) << "free to go now";
  presenter.presentIfDue(refresh + 1'000'000);
  EXPECT_EQ(display.shown, (std::vector<int>{0, 3}));
  screen.setPixel(0, 0, 1);
  EXPECT_EQ(presenter.wakeBy(50 * refresh), 2 * refresh);
  presenter.presentIfDue(refresh + 2'000'000);  // too soon after two pictures
  EXPECT_EQ(display.shown.size(), 2u);
  presenter.presentIfDue(2 * refresh);
  EXPECT_EQ(display.shown, (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(presenter.firstPresent(), refresh);
}

// A change every millisecond (an animation drawn between short waits) is shown once a
// refresh, whatever the phase.
TEST_F(Presenting, ChangesInARowAreShownOnceARefresh) {
  constexpr std::int64_t ms = 1'000'000;
  constexpr int refreshes = 100;
  for (std::int64_t t = refresh; t < (refreshes + 1) * refresh; t += ms) {
    screen.setPixel(0, 0, static_cast<int>(t / ms % 4));
    presenter.presentIfDue(t);
  }
  EXPECT_GE(display.shown.size(), static_cast<std::size_t>(refreshes));
  EXPECT_LE(display.shown.size(), static_cast<std::size_t>(refreshes + 1));
}

TEST_F(Presenting, APictureTheDisplayLostIsShownAgainUnchanged) {
  presenter.presentIfDue(refresh);
  presenter.showAgain();
  EXPECT_TRUE(presenter.wanted());
  presenter.presentIfDue(2 * refresh);
  EXPECT_EQ(display.shown.size(), 2u);
  EXPECT_FALSE(presenter.wanted());
}

TEST(PresentingNothing, NoScreenNoPicture) {
  CountingDisplay display;
  hosts::Presenter presenter(display, 1);
  presenter.presentIfDue(100);
  EXPECT_TRUE(display.shown.empty());
}

}  // namespace
