// The window on SDL's offscreen video driver (no display needed): what it asks of the window
// system.
#include "hosts/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  static void TearDownTestSuite() { unsetenv("SDL_VIDEODRIVER"); }

  // Counts each change of the window's size as SDL sends it.
  static int countChange(void* count, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      ++*static_cast<int*>(count);
    }
    return 0;
  }
  static bool shownFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
};

// A burst of full-screen toggles (a held F11, a window manager that never answers) is asked of
// the window system once, with the next picture, as where the burst ends.
TEST_F(SdlWindowTest, ABurstOfFullScreenTogglesIsAskedOnceAsItEnds) {
  hosts::sdl::SdlWindow window{{1, false}};
  const machine::Screen screen;
  window.present(screen);
  int changes = 0;
  SDL_AddEventWatch(&countChange, &changes);
  SDL_Window* shown = SDL_GetWindowFromID(1);
  ASSERT_NE(shown, nullptr);
  for (const int toggles : {301, 300, 1}) {
    SCOPED_TRACE(toggles);
    const bool before = window.fullscreen();
    changes = 0;
    for (int k = 0; k < toggles; ++k) window.toggleFullscreen();
    const bool asked = toggles % 2 == 1 ? !before : before;
    EXPECT_EQ(window.fullscreen(), asked) << "what the player asked, at once";
    window.present(screen);
    EXPECT_EQ(shownFullscreen(shown), asked);
    EXPECT_EQ(changes, toggles % 2) << "the window system asked once, or not at all";
  }
  SDL_DelEventWatch(&countChange, &changes);
}

}  // namespace
