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
//   sound holds the window up;
// - a speaker that sleeps: SDL's audio service starts when the window host says (after the
//   first picture) and opens the device; once the timeline has held nothing to sound for a
//   short silence the device closes, and the next tone opens it again when it is scheduled,
//   always before its program time; while the volume is 0 it stays closed. A waiting menu
//   then costs no audio thread at all (pausing the device would not do: SDL's thread goes
//   on feeding it silence).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "hosts/real_timeline.h"
#include "machine/host.h"

namespace hosts::sdl {

class SdlAudio : public machine::AudioSink {
 public:
  // A speaker over `timeline`; nothing of SDL's audio is started yet.
  explicit SdlAudio(const RealTimeline& timeline);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts SDL's audio service and opens the device (once; the first tone does it
  // otherwise). Without one the sink stays silent.
  void start();
  // Closes the device once nothing has sounded for `silenceBeforeSleep` (at `realNow`).
  void sleepIfSilent(std::int64_t realNow);
  static constexpr double silenceBeforeSleep = 1.0;  // seconds

  bool open() const { return device_ != 0; }
  // Whether a device was ever opened (the figures below mean something).
  bool played() const { return opened_ > 0; }
  // How many times the device was opened: once, and once more after every sleep.
  int wakeUps() const { return opened_; }
  // Seconds from the program time of a tone's start to its first sample leaving the device
  // buffer, by design: the render delay plus the device buffer.
  double latency() const;
  // What the device is, or why there is none.
  const std::string& description() const { return description_; }
  // The largest delay seen between a tone's program time and its first rendered sample,
  // in seconds (0 when none sounded yet).
  double worstOnsetDelay() const { return worstOnset_.load(); }
  // The same for the first tone after the device woke (opened after a sleep).
  double worstWakeOnsetDelay() const { return worstWakeOnset_.load(); }

  // The player's volume, from 0 (silent) to 1 (the full level); taken by the next samples.
  // At 0 the device sleeps; a volume above it wakes the device for the tones still to come.
  void setVolume(double share);

  void schedule(const machine::ToneEntry& entry) override;
  void silenceFrom(machine::Time from) override;

 private:
  struct Tone {
    double start, end;  // program time, timer periods
    double frequency;
  };
  static void callback(void* self, Uint8* stream, int length);
  void render(float* out, int frames);
  bool wake();                  // opens the device if it sleeps; false when there is none
  void fail(const char* what);  // tells once that there is no sound

  const RealTimeline& timeline_;
  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;  // SDL's audio service was asked for
  bool subsystem_ = false;
  bool failed_ = false;  // no device could be opened: silent for the rest of the run
  int opened_ = 0;
  double lastEnd_ = 0;  // program time at which the last scheduled tone ends
  int rate_ = 0;
  int frames_ = 0;
  std::string description_;

  // Shared with the callback under the device lock.
  std::deque<Tone> tones_;

  // The callback's own state (reset whenever the device opens).
  bool rendering_ = false;
  bool afterWake_ = false;
  double position_ = 0;  // program time of the next sample
  double phase_ = 0;     // of the square wave, 0..1
  double level_ = 0;     // gate, 0..1
  double frequency_ = 0;
  std::atomic<double> worstOnset_ = 0;
  std::atomic<double> volume_ = 1;
  std::atomic<double> worstWakeOnset_ = 0;
  double onsetStart_ = -1;
  bool sounding_ = false;
};

}  // namespace hosts::sdl
