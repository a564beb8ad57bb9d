// The speaker's samples, rendered for a device that calls back as real ones do: on time,
// early (SDL's dummy and disk drivers sleep a little less than a buffer lasts), in pairs
// (a sound server filling two buffers at once), or once kept waiting.
#include "hosts/sdl/tone_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "machine/time.h"

namespace {

using hosts::sdl::ToneRenderer;

constexpr int rate = 48000;
constexpr int frames = 256;
constexpr double hz = static_cast<double>(machine::timerHz);
constexpr double buffer = static_cast<double>(frames) / rate;  // seconds

double periods(double seconds) {
  return seconds * hz;
}

// Sixty staccato notes of 30 ms, 25 ms apart, from 0.1 s on: the kind of tune that starts a
// game.
std::vector<ToneRenderer::Tone> staccatoTune() {
  std::vector<ToneRenderer::Tone> tones;
  for (int i = 0; i < 60; ++i) {
    const double start = 0.1 + 0.055 * i;
    tones.push_back({periods(start), periods(start + 0.030), 440.0 + 10 * i});
  }
  return tones;
}

// How many separate sounds the samples hold: sound after at least a millisecond of silence.
int soundsIn(const std::vector<float>& samples) {
  int sounds = 0;
  int silent = rate;
  for (float v : samples) {
    if (v != 0.0f && silent >= rate / 1000) ++sounds;
    silent = v == 0.0f ? silent + 1 : 0;
  }
  return sounds;
}

struct CallPattern {
  const char* name;
  // The real moment (seconds) of the device's call number k.
  std::function<double(int)> callAt;
  double worstOnset;  // seconds
};

class CallPatterns : public testing::TestWithParam<CallPattern> {};

// Every note sounds once and whole, however the device's calls come, and starts on time.
TEST_P(CallPatterns, EveryToneSoundsOnceAndOnTime) {
  const CallPattern& pattern = GetParam();
  ToneRenderer renderer;
  renderer.restart(rate, frames, 0);
  const std::vector<ToneRenderer::Tone> tune = staccatoTune();
  for (const ToneRenderer::Tone& tone : tune) renderer.add(tone);
  std::vector<float> samples;
  std::vector<float> out(frames);
  for (int k = 0; pattern.callAt(k) < 3.6; ++k) {
    renderer.render(out.data(), frames, periods(pattern.callAt(k)), 0.2);
    samples.insert(samples.end(), out.begin(), out.end());
  }
  EXPECT_EQ(soundsIn(samples), static_cast<int>(tune.size()));
  EXPECT_EQ(renderer.onsets(), static_cast<int>(tune.size()));
  EXPECT_LE(renderer.worstOnsetDelay(), pattern.worstOnset);
}

INSTANTIATE_TEST_SUITE_P(
    Device, CallPatterns,
    testing::Values(CallPattern{"OnTime", [](int k) { return k * buffer; }, 0.0005},
                    CallPattern{"Early", [](int k) { return k * 0.005; }, 0.002},
                    // The second buffer of a pair is asked for a buffer early: the pace bends to
                    // share that out, and onsets stay within a buffer.
                    CallPattern{"InPairs",
                                [](int k) { return (k / 2) * 2 * buffer + (k % 2) * 0.0001; },
                                buffer},
                    // Kept waiting 20 ms once, in the middle of the tune: a note due meanwhile is
                    // late by as much, the ones after are on time again.
                    CallPattern{"KeptWaitingOnce",
                                [](int k) { return k * buffer + (k >= 300 ? 0.020 : 0.0); },
                                0.021}),
    [](const testing::TestParamInfo<CallPattern>& param) { return std::string(param.param.name); });

struct Timing {
  const char* name;
  double start, length;  // seconds
  double addedAt;        // seconds: when the tone reaches the speaker
  double countFrom;      // seconds: when the device opened for it
  int onsets;
  double late;  // seconds, within a buffer: as late as it was added, less the render delay
};

class ToneTimings : public testing::TestWithParam<Timing> {};

// How a tone's onset is timed: against its designed moment, once, and only for a tone that
// started after the device opened.
TEST_P(ToneTimings, AToneIsTimedAgainstItsDesignedMoment) {
  const Timing& c = GetParam();
  ToneRenderer renderer;
  renderer.restart(rate, frames, periods(c.countFrom));
  std::vector<float> out(frames);
  bool added = false;
  for (double at = 0; at < c.start + c.length + 0.2; at += buffer) {
    if (!added && at >= c.addedAt) {
      renderer.add({periods(c.start), periods(c.start + c.length), 440});
      added = true;
    }
    renderer.render(out.data(), frames, periods(at), 0.2);
  }
  EXPECT_EQ(renderer.onsets(), c.onsets);
  EXPECT_NEAR(renderer.worstOnsetDelay(), c.late, buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Speaker, ToneTimings,
    testing::Values(Timing{"OnTime", 0.5, 0.1, 0.5, 0.0, 1, 0.0},
                    Timing{"AddedLate", 0.5, 0.1, 0.53, 0.0, 1, 0.023},
                    Timing{"OverBeforeItSounded", 0.5, 0.01, 0.53, 0.0, 1, 0.023},
                    Timing{"SoundingBeforeTheDeviceOpened", 0.5, 0.3, 0.6, 0.6, 0, 0.0}),
    [](const testing::TestParamInfo<Timing>& param) { return std::string(param.param.name); });

}  // namespace
