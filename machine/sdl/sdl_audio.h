// The speaker: the tone timeline rendered as a band-limited square wave by SDL's audio
// callback.
//
// Checklist of what it implements:
// - renders what the timeline says and decides nothing: the tone queue's timing is the same
//   with or without a device, and a missing or failing device leaves the game silent;
// - a square wave with PolyBLEP-corrected edges at the device's own rate, so the high notes
//   of the fanfare do not alias into a whine; gentle ramps where a tone starts or stops;
// - a level well below full scale, which never clips, scaled by the player's volume (which
//   changes the loudness and nothing else: the timeline stays the same);
// - a small device buffer and a render delay of one buffer, for an output latency under
//   25 ms (latency() tells the figure);
// - the callback follows the window's program time on the real clock, so a tone sounds when
//   the program reaches it; it only takes the device lock for a moment, so nothing of the
//   sound holds the window up.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>

#include "machine/backend.h"
#include "machine/real_timeline.h"

namespace machine::sdl {

class SdlAudio : public AudioSink {
 public:
  // Opens the default audio device; without one the sink stays silent.
  explicit SdlAudio(const RealTimeline& timeline);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }
  // Seconds from the program time of a tone's start to its first sample leaving the device
  // buffer, by design: the render delay plus the device buffer.
  double latency() const;
  // What the device is, or why there is none.
  const std::string& description() const { return description_; }
  // The largest delay seen between a tone's program time and its first rendered sample,
  // in seconds (0 when none sounded yet).
  double worstOnsetDelay() const { return worstOnset_.load(); }

  // The player's volume, from 0 (silent) to 1 (the full level); taken by the next samples.
  void setVolume(double share) { volume_ = std::clamp(share, 0.0, 1.0); }

  void schedule(const ToneEntry& entry) override;
  void silenceFrom(Time from) override;

 private:
  struct Tone {
    double start, end;  // program time, timer periods
    double frequency;
  };
  static void callback(void* self, Uint8* stream, int length);
  void render(float* out, int frames);

  const RealTimeline& timeline_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int rate_ = 0;
  int frames_ = 0;
  std::string description_;

  // Shared with the callback under the device lock.
  std::deque<Tone> tones_;

  // The callback's own state.
  bool started_ = false;
  double position_ = 0;  // program time of the next sample
  double phase_ = 0;     // of the square wave, 0..1
  double level_ = 0;     // gate, 0..1
  double frequency_ = 0;
  std::atomic<double> worstOnset_ = 0;
  std::atomic<double> volume_ = 1;
  double onsetStart_ = -1;
  bool sounding_ = false;
};

}  // namespace machine::sdl
