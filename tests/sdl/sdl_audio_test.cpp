// The speaker on SDL's dummy audio driver (no sound card needed): when the device opens.
#include "machine/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/real_timeline.h"

namespace {

// A tone scheduled before the audio service started (the program's very first one) starts
// it and opens the device once, as the start alone would.
TEST(Speaker, AToneBeforeTheStartOpensTheDeviceOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const machine::RealTimeline timeline(0);
  machine::sdl::SdlAudio audio(timeline);
  audio.schedule({0, 523, 8, true});
  EXPECT_TRUE(audio.open()) << audio.description();
  EXPECT_EQ(audio.wakeUps(), 1);
  audio.start();
  EXPECT_EQ(audio.wakeUps(), 1);
}

}  // namespace
