// The window's own keys on SDL's offscreen video driver (no display needed): the volume and
// the sound switch, each change told to the settings, and screenshots in their folder.
#include "hosts/sdl/sdl_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/test_support.h"

namespace {

using hosts::sdl::Setting;
using machine::pc::HostCommand;

class WindowControls : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, so the driver is already chosen when the window member
  // is constructed.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  static void TearDownTestSuite() { unsetenv("SDL_VIDEODRIVER"); }

  void SetUp() override {
    controls.onChange([this](Setting s) { changes.push_back(s); });
    controls.attach(screen);
  }
  void press(machine::pc::HostCommand command) { controls.handle(SDL_Event{}, command); }

  // Declaration order matters: audio is built from timeline, and controls from window, audio and
  // dir.
  testing_support::TempDir dir;
  hosts::sdl::SdlWindow window{{1, false}};
  hosts::RealTimeline timeline{0};
  hosts::sdl::SdlAudio audio{timeline};  // never started: no device
  // 85 lies off the tens, so the second step up would reach 105 and has to stop at 100.
  hosts::sdl::SdlControls controls{window, audio, {85, false}, dir.path() / "Pictures"};
  machine::Screen screen;
  std::vector<Setting> changes;
};

TEST_F(WindowControls, TheVolumeMovesByTenWithinZeroToAHundredAndTheSwitchToggles) {
  press(HostCommand::volumeUp);
  EXPECT_EQ(controls.sound().volume, 95);
  press(HostCommand::volumeUp);
  EXPECT_EQ(controls.sound().volume, 100);
  // Ten presses bring 100 down to 0; the eleventh must leave it there.
  for (int i = 0; i < 11; ++i) press(HostCommand::volumeDown);
  EXPECT_EQ(controls.sound().volume, 0);
  press(HostCommand::toggleMute);
  EXPECT_TRUE(controls.sound().mute);
  press(HostCommand::toggleMute);
  EXPECT_FALSE(controls.sound().mute);
  press(HostCommand::toggleFullscreen);
  press(HostCommand::none);
  // Two presses up and eleven down make 13. The last one down is reported too, though the volume
  // stays at 0, while HostCommand::none reports nothing.
  std::vector<Setting> expected(13, Setting::volume);
  expected.insert(expected.end(), {Setting::mute, Setting::mute, Setting::fullscreen});
  EXPECT_EQ(changes, expected);
}

TEST_F(WindowControls, EachScreenshotIsANewFileInThePicturesFolder) {
  ::testing::internal::CaptureStderr();
  // Nothing in the test creates Pictures, so the controls have to. The second press must pick a
  // new number, not overwrite the first picture.
  press(HostCommand::screenshot);
  press(HostCommand::screenshot);
  const std::string told = ::testing::internal::GetCapturedStderr();
  for (const char* name : {"durlo-0001.png", "durlo-0002.png"}) {
    const auto path = dir.path() / "Pictures" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    // Searches for the line instead of comparing the whole text, so other output on stderr does
    // not fail the test.
    EXPECT_NE(told.find("durlo: screenshot saved as " + path.string() + "\n"), std::string::npos)
        << told;
  }
  EXPECT_TRUE(changes.empty()) << "a screenshot is no setting";
}

}  // namespace
