#include "hosts/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/short_slices.h"

namespace hosts::sdl {
namespace {

constexpr int wantedRate = 48000;
constexpr int wantedFrames = 256;  // 5.3 ms at 48 kHz
constexpr double fullLevel = 0.2;  // of full scale; the corrected edges stay within ±1.1
constexpr double hz = static_cast<double>(machine::timerHz);

// Keeps the sound libraries from printing their complaints while the device is looked for
// (ALSA lists every card it cannot open): a missing device is no error for the game, and
// description() says why it is silent. DURLO_TRACE=1 lets them through.
class QuietStandardError {
 public:
  QuietStandardError() {
    if (tracing()) return;
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// The tones shared with the callback, while the device is open (closed, they are ours).
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudio::SdlAudio(const RealTimeline& timeline) : timeline_(timeline) {}

// SDL's audio service and a first opening of the device, which costs most (a sound server
// is connected to): the first tone finds it ready. Without a device the game stays silent.
void SdlAudio::start() {
  if (started_) return;
  started_ = true;
  {
    const QuietStandardError quiet;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!subsystem_) {
    fail("no audio");
    return;
  }
  if (volume_ > 0) wake(timeline_.programTimeAt(monotonicNanoseconds()));
}

// No sound from here on, which the player is told once; the game goes on silent, at the same
// pace.
void SdlAudio::fail(const char* what) {
  const std::string reason = SDL_GetError();
  description_ = what + (": " + reason);
  failed_ = true;
  std::fprintf(stderr, "durlo: no sound device (%s); the game plays without sound\n",
               reason.c_str());
}

void SdlAudio::setVolume(double share) {
  volume_ = std::clamp(share, 0.0, 1.0);
  // Closed, the tones are ours to look at.
  if (volume_ > 0 && started_ && device_ == 0 && renderer_.holdsTones())
    wake(timeline_.programTimeAt(monotonicNanoseconds()));
}

// Opens the default device for a tone, unless it is open already or there is none.
bool SdlAudio::wake(double from) {
  if (device_ != 0) return true;
  if (!started_) start();  // which opens the device itself when the volume is up
  if (failed_) return false;
  if (device_ != 0) return true;
  SDL_AudioSpec wanted{};
  wanted.freq = wantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = wantedFrames;
  wanted.callback = &SdlAudio::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  {
    const QuietStandardError quiet;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  }
  if (device_ == 0) {
    fail("no audio device");
    return false;
  }
  ++opened_;
  rate_ = obtained.freq;
  frames_ = obtained.samples;
  {
    const DeviceLock lock(device_);
    renderer_.restart(rate_, frames_, from);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = std::string(driver ? driver : "audio") + ", " + std::to_string(rate_) + " Hz, " +
                 std::to_string(frames_) + "-frame buffer";
  threadAsked_ = false;  // the device's thread is a new one
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Once the last tone has left the device and a short silence has passed, the device closes
// and SDL's audio thread ends with it.
void SdlAudio::sleepIfSilent(std::int64_t realNow) {
  const double now = timeline_.programTimeAt(realNow);
  if (device_ == 0) {  // the tones kept while muted, once they are over
    renderer_.forgetEndedBy(now);
    return;
  }
  if (volume_ > 0 && now < lastEnd_ + (latency() + silenceBeforeSleep) * hz) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// Stops the sound at the end of the program.
SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// From a tone's program time to its first sample leaving the device, by design.
double SdlAudio::latency() const {
  if (!played()) return 0;
  return renderer_.delay() + static_cast<double>(frames_) / rate_;
}

// A tone of the timeline, kept until it has sounded; silences need nothing.
void SdlAudio::schedule(const machine::ToneEntry& entry) {
  if (entry.frequency == 0 || entry.units <= 0) return;
  const auto start = static_cast<double>(entry.start);
  if (volume_ > 0) wake(start);
  const ToneRenderer::Tone tone{
      start, start + static_cast<double>(entry.units) * static_cast<double>(machine::soundUnit),
      static_cast<double>(entry.frequency)};
  lastEnd_ = std::max(lastEnd_, tone.end);
  const DeviceLock lock(device_);
  renderer_.add(tone);
}

// The break key or the end of the program: what sounds is cut, what waits is dropped.
void SdlAudio::silenceFrom(machine::Time from) {
  const auto cut = static_cast<double>(from);
  lastEnd_ = std::min(lastEnd_, cut);
  const DeviceLock lock(device_);
  renderer_.silenceFrom(cut);
}

// SDL asks for the next samples (it holds the device lock while it calls back).
void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  if (!audio->threadAsked_) {
    audio->threadAsked_ = true;
    askForShortSlices();
  }
  audio->renderer_.render(
      reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)),
      audio->timeline_.programTimeAt(monotonicNanoseconds()), fullLevel * audio->volume_.load());
}

}  // namespace hosts::sdl
