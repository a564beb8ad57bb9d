// A key wait that sleeps through its empty polls sees what the polling loop saw: the same
// keys at the same program times, the same clock texts from the same polls, the same end.
#include "hosts/poll_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/real_timeline.h"
#include "hosts/virtual_clock.h"
#include "machine/conversions.h"
#include "machine/keyboard.h"

namespace {

using hosts::PollTimes;
using machine::fromMilliseconds;
using machine::LocalTime;
using machine::noLimit;
using machine::Time;

constexpr Time menuPoll = fromMilliseconds(20);
constexpr Time resultPass = fromMilliseconds(2);

struct WaitCase {
  const char* what;
  LocalTime start;  // the clock at program time 0
  Time begin;       // the wait's first poll
  Time quantum;
  Time limit;  // noLimit: until the keys are taken
  bool clockShown;
  std::vector<Time> keys;   // when each key reaches the clock (a script's or a window's stamp)
  std::vector<Time> looks;  // shots of the screen: the clock text on it then
};

// What a key wait showed: every clock text printed with the program time of the poll that
// printed it, each key with the poll that took it, what each shot saw, where the wait ended.
struct Seen {
  std::vector<std::string> events;
  int waits = 0;
};

// The key wait of the menu, the result wait and the error handler: poll, print the clock,
// sleep. `sleeping` sleeps through the empty polls; otherwise it waits one poll at a time,
// as the game did.
Seen run(const WaitCase& c, bool sleeping) {
  hosts::VirtualClock clock(c.start);
  machine::Keyboard keyboard;
  Seen seen;
  std::string printed;
  for (const Time at : c.keys) clock.schedule(at, [&] { keyboard.press({65, 30}); });
  for (const Time at : c.looks) {
    clock.schedule(
        at, [&, at] { seen.events.push_back("shot " + std::to_string(at) + " " + printed); });
  }
  clock.waitUntil(c.begin);
  clock.onWait([&](Time) { ++seen.waits; });
  std::size_t taken = 0;
  LocalTime reading;
  while (taken < c.keys.size()) {
    if (c.clockShown) {
      reading = clock.localTime();
      const std::string text = machine::clockText(reading);
      if (text != printed) seen.events.push_back(std::to_string(clock.now()) + " " + text);
      printed = text;
    }
    if (!keyboard.readKey().empty()) {
      seen.events.push_back("key at " + std::to_string(clock.now()));
      ++taken;
      continue;
    }
    if (clock.now() >= c.limit) break;
    if (sleeping) {
      clock.waitForPoll(c.quantum, c.limit, c.clockShown ? &reading : nullptr);
    } else {
      clock.waitUntil(std::min(clock.now() + c.quantum, c.limit));
    }
  }
  seen.events.push_back("end at " + std::to_string(clock.now()));
  return seen;
}

TEST(PollWait, SleepingSeesWhatPollingSaw) {
  const LocalTime noon{1987, 3, 5, 12, 0, 0, 0};
  const LocalTime justBeforeHalf{1987, 3, 5, 12, 0, 0, 499'999'999};
  const LocalTime atHalf{1987, 3, 5, 12, 0, 0, 500'000'000};
  const LocalTime midnight{1987, 12, 31, 23, 59, 58, 700'000'000};
  const Time s = machine::timerHz;
  const Time half = s / 2;
  const Time offGrid = 12'345;  // a wait that starts between whole milliseconds
  const std::vector<WaitCase> cases{
      {"a menu that waits ten seconds", noon, offGrid, menuPoll, noLimit, true, {10 * s}, {}},
      {"a key on a poll", noon, 0, menuPoll, noLimit, true, {7 * menuPoll}, {}},
      {"a key a period after a poll", noon, 0, menuPoll, noLimit, true, {7 * menuPoll + 1}, {}},
      {"a key a period before a poll", noon, 0, menuPoll, noLimit, true, {7 * menuPoll - 1}, {}},
      {"keys at one time and close together",
       noon,
       offGrid,
       menuPoll,
       noLimit,
       true,
       {half, half, half + 1, 3 * s + 100},
       {}},
      {"the text turns a period after the wait begins",
       justBeforeHalf,
       0,
       menuPoll,
       noLimit,
       true,
       {3 * s},
       {}},
      {"the text turns as the wait begins", atHalf, 0, menuPoll, noLimit, true, {2 * s}, {}},
      {"through midnight and the new year",
       midnight,
       offGrid,
       menuPoll,
       noLimit,
       true,
       {4 * s},
       {s, 2 * s - 1, 2 * s}},
      {"shots on, before and after the text's turn",
       noon,
       offGrid,
       menuPoll,
       noLimit,
       true,
       {5 * s},
       {half - 1, half, half + 1, 2 * s + half, 4 * s}},
      {"the result wait to its end",
       noon,
       offGrid,
       resultPass,
       offGrid + 1321 * resultPass,
       true,
       {60 * s},
       {s}},
      {"the result wait cut by a key",
       noon,
       offGrid,
       resultPass,
       offGrid + 1321 * resultPass,
       true,
       {fromMilliseconds(1000)},
       {}},
      {"a key in the result wait's last pass",
       noon,
       0,
       resultPass,
       1321 * resultPass,
       true,
       {1320 * resultPass + 1},
       {}},
      {"the error handler, without the clock",
       noon,
       offGrid,
       menuPoll,
       noLimit,
       false,
       {25 * s + 7},
       {3 * s}},
  };
  for (const WaitCase& c : cases) {
    const Seen polled = run(c, false);
    const Seen slept = run(c, true);
    EXPECT_EQ(slept.events, polled.events) << c.what;
    EXPECT_LE(slept.waits, polled.waits) << c.what;
  }
}

TEST(PollWait, AnIdleMenuWakesOnlyWhenTheClockTurns) {
  const WaitCase idle{"",   {1987, 3, 5, 12, 0, 0, 0}, 0, menuPoll, noLimit,
                      true, {60 * machine::timerHz},   {}};
  const Seen slept = run(idle, true);
  EXPECT_EQ(slept.waits, 61) << "one wake-up a second, and the key's";
  EXPECT_EQ(run(idle, false).waits, 60 * 50);
}

TEST(PollWait, AWaitThatNothingEndsStillWakesEverySecond) {
  hosts::VirtualClock clock;
  clock.waitForPoll(menuPoll, noLimit, nullptr);
  EXPECT_EQ(clock.now(), hosts::longestSleep(menuPoll));
  EXPECT_GE(clock.now(), machine::timerHz);
  EXPECT_LT(clock.now(), machine::timerHz + menuPoll);
}

TEST(PollTimes, NamesThePollThatSeesAMomentAndThePollRunningAtIt) {
  const PollTimes polls{1000, 100, 1450};
  struct Case {
    Time t;
    Time firstAtOrAfter;
  };
  for (const Case& c : std::vector<Case>{{0, 1100},
                                         {1000, 1100},
                                         {1001, 1100},
                                         {1100, 1100},
                                         {1101, 1200},
                                         {1420, 1450},
                                         {noLimit, 1450}}) {
    EXPECT_EQ(polls.firstAtOrAfter(c.t), c.firstAtOrAfter) << c.t;
  }
  // The poll a polling loop is waiting after; a moment late in the sleep (or after it) counts
  // in the last pass, so that its key is taken at the sleep's end.
  EXPECT_EQ(polls.runningAt(900.0, 1400), 1000);
  EXPECT_EQ(polls.runningAt(1199.5, 1400), 1100);
  EXPECT_EQ(polls.runningAt(1200.0, 1400), 1200);
  EXPECT_EQ(polls.runningAt(1390.0, 1400), 1300);
  EXPECT_EQ(polls.runningAt(2000.0, 1400), 1300);
}

// The window's clock wakes at the first poll whose real deadline reaches the wall clock's
// next text, and no poll earlier.
TEST(PollWait, TheWindowWakesAtThePollThatReachesTheWallClocksNextText) {
  const std::int64_t anchor = 5'000'000'000;
  const hosts::RealTimeline timeline(anchor);
  for (const std::int64_t wallNanoseconds :
       {0LL, 1LL, 250'000'000LL, 499'999'999LL, 500'000'000LL, 987'654'321LL}) {
    const LocalTime wall{1987, 3, 5, 12, 0, 0, wallNanoseconds};
    const std::int64_t realNow = anchor + 3'210'000'000;
    const PollTimes polls{machine::fromMilliseconds(3200), menuPoll, noLimit};
    const Time wake = hosts::firstPollShowingAnother(polls, timeline, realNow, wall, wall);
    const std::int64_t turn = realNow + hosts::nanosecondsToNextClockText(wall);
    EXPECT_GE(timeline.deadline(wake), turn) << wallNanoseconds;
    EXPECT_LT(timeline.deadline(wake - menuPoll), turn) << wallNanoseconds;
    EXPECT_EQ((wake - polls.start) % menuPoll, 0);
    // A reading that already shows another text than the one printed wakes the first poll.
    LocalTime printed = wall;
    printed.second = 59;
    EXPECT_EQ(hosts::firstPollShowingAnother(polls, timeline, realNow, wall, printed),
              polls.start + menuPoll);
  }
}

TEST(PollWait, TheClocksTextTurnsAtEveryHalfSecond) {
  EXPECT_EQ(hosts::nanosecondsToNextClockText({1987, 1, 1, 0, 0, 0, 0}), 500'000'000);
  EXPECT_EQ(hosts::nanosecondsToNextClockText({1987, 1, 1, 0, 0, 0, 499'999'999}), 1);
  EXPECT_EQ(hosts::nanosecondsToNextClockText({1987, 1, 1, 0, 0, 0, 500'000'000}), 1'000'000'000);
}

}  // namespace
