// The speaker on SDL's dummy audio driver (no sound card needed): when the device opens.
#include "hosts/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "hosts/real_timeline.h"

namespace {

// A tone scheduled before the audio service started (the program's very first one) starts
// it and opens the device once, as the start alone would.
TEST(Speaker, AToneBeforeTheStartOpensTheDeviceOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const hosts::RealTimeline timeline(0);
  hosts::sdl::SdlAudio audio(timeline);
  audio.schedule({0, 523, 8, true});
  EXPECT_TRUE(audio.open()) << audio.description();
  EXPECT_EQ(audio.wakeUps(), 1);
  audio.start();
  EXPECT_EQ(audio.wakeUps(), 1);
}

}  // namespace
