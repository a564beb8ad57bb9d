// The speaker: the tone timeline rendered as a band-limited square wave by SDL's audio
// callback.
//
// Checklist of what it implements:
// - renders what the timeline says and decides nothing: the tone queue's timing is the same
//   with or without a device, and a missing or failing device leaves the game silent;
// - the samples made by a ToneRenderer (a band-limited square wave, a render delay of one
//   buffer) at the device's own rate, for an output latency under 25 ms (latency() tells
//   the figure); a level well below full scale, which never clips, scaled by the player's
//   volume (which changes the loudness and nothing else: the timeline stays the same);
// - the callback follows the window's program time on the real clock, so a tone sounds when
//   the program reaches it; it only takes the device lock for a moment, so nothing of the
//   sound holds the window up;
// - a speaker that sleeps: SDL's audio service starts when the window host says (after the
//   first picture) and opens the device; once the timeline has held nothing to sound for a
//   short silence the device closes, and the next tone opens it again when it is scheduled,
//   always before its program time; while the volume is 0 it stays closed. A waiting menu
//   then costs no audio thread at all (pausing the device would not do: SDL's thread goes
//   on feeding it silence);
// - the device's thread, like the window's, asks for short time slices, so that on a busy
//   machine its buffers come on time (short_slices.h).
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "hosts/real_timeline.h"
#include "hosts/sdl/tone_renderer.h"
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
  // The largest delay seen between a tone's designed moment and its first sample, in
  // seconds, over every tone the device sounded; and how many it sounded.
  double worstOnsetDelay() const { return renderer_.worstOnsetDelay(); }
  int onsets() const { return renderer_.onsets(); }

  // The player's volume, from 0 (silent) to 1 (the full level); taken by the next samples.
  // At 0 the device sleeps; a volume above it wakes the device for the tones still to come.
  void setVolume(double share);

  void schedule(const machine::ToneEntry& entry) override;
  void silenceFrom(machine::Time from) override;

 private:
  static void callback(void* self, Uint8* stream, int length);
  // Opens the device if it sleeps, for the tones from program time `from` on; false when
  // there is none.
  bool wake(double from);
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

  // The tones and the samples, shared with the callback under the device lock.
  ToneRenderer renderer_;
  std::atomic<double> volume_ = 1;
  bool threadAsked_ = false;  // the device's thread asked for short slices (short_slices.h)
};

}  // namespace hosts::sdl
