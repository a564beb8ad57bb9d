// The window's clock on SDL's offscreen video driver (no display needed): program time, the
// stamping of keys, the window's own keys and the close. The waits here are a millisecond or
// two of program time, so the real sleeping stays as short.
#include "hosts/sdl/sdl_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hosts/sdl/sdl_window.h"
#include "key_scripts/script_time.h"
#include "machine/failure.h"
#include "machine/screen.h"

namespace {

using machine::Key;
using machine::Time;

struct Keys : machine::InputSink {
  explicit Keys(const machine::Clock& c) : clock(c) {}
  void keyPressed(Key key) override { arrived.push_back({clock.now(), key}); }
  const machine::Clock& clock;
  std::vector<std::pair<Time, Key>> arrived;
};

class WindowClock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  static void TearDownTestSuite() { unsetenv("SDL_VIDEODRIVER"); }

  void press(SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  }

  hosts::sdl::SdlWindow window{{1, false}};
  hosts::sdl::SdlKeys keys;
  hosts::RealTimeline timeline{hosts::monotonicNanoseconds()};
  const machine::LocalTime start{1987, 3, 5, 13, 5, 7, 0};
  hosts::sdl::SdlClock clock{window, window.refreshPeriod(), keys, timeline, start};
  machine::Screen screen;
  Keys sink{clock};
  std::vector<machine::pc::HostCommand> commands;

  void SetUp() override {
    clock.attach(screen, sink, [this](const SDL_Event&, machine::pc::HostCommand c) {
      if (c != machine::pc::HostCommand::none) commands.push_back(c);
    });
  }
};

TEST_F(WindowClock, KeysReachTheBufferAtTheFirstMillisecondAfterTheirWaitBegan) {
  EXPECT_EQ(clock.localTime().second, 7) << "the start's reading until the first wait";
  clock.waitUntil(100);
  EXPECT_EQ(clock.now(), 100);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_F12);  // a screenshot, not a key
  press(SDL_SCANCODE_RETURN);
  const Time stamp = key_scripts::nextScriptTime(100);
  clock.waitUntil(stamp - 1);  // this wait takes the keys in but ends before their time
  EXPECT_TRUE(sink.arrived.empty());
  clock.waitUntil(stamp + 10);
  EXPECT_EQ(clock.now(), stamp + 10);
  const std::vector<std::pair<Time, Key>> expected{{stamp, {0, 80}}, {stamp, {13, 28}}};
  EXPECT_EQ(sink.arrived, expected);
  EXPECT_EQ(commands, std::vector{machine::pc::HostCommand::screenshot});
}

TEST_F(WindowClock, ScriptEventsAndKeysShareOneOrderOfProgramTime) {
  clock.schedule(machine::fromMilliseconds(1), [this] { sink.keyPressed({0, 72}); });
  press(SDL_SCANCODE_LEFT);  // arrives in the wait from 0: stamped 1 ms, after the script's
  clock.waitUntil(machine::fromMilliseconds(2));
  const std::vector<std::pair<Time, Key>> expected{{machine::fromMilliseconds(1), {0, 72}},
                                                   {machine::fromMilliseconds(1), {0, 75}}};
  EXPECT_EQ(sink.arrived, expected);
}

TEST_F(WindowClock, ClosingThrowsFromTheWaitAndNoLaterWaitSleepsOrThrows) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  press(SDL_SCANCODE_UP);  // after the close: not for the game
  EXPECT_THROW(clock.waitUntil(machine::fromMilliseconds(5)), machine::CloseRequest);
  EXPECT_EQ(clock.now(), key_scripts::nextScriptTime(0)) << "the close's own stamp";
  clock.waitUntil(machine::fromMilliseconds(60'000));  // at once
  EXPECT_EQ(clock.now(), machine::fromMilliseconds(60'000));
  EXPECT_TRUE(sink.arrived.empty());
}

}  // namespace
