#include "hosts/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hosts/sdl/sdl_host.h"

namespace hosts::sdl {
namespace {

constexpr int wantedRate = 48000;
constexpr int wantedFrames = 256;  // 5.3 ms at 48 kHz
constexpr double fullLevel = 0.2;  // of full scale; the corrected edges stay within ±1.1
constexpr double rampSeconds = 0.0004;
constexpr double renderMargin = 0.002;  // seconds beyond one buffer in the render delay
// Further than this from the real clock (at the start, after the program was stopped) the
// rendering jumps; closer, it follows it gently.
constexpr double jumpSeconds = 0.1;
constexpr double followRate = 0.02;

// The PolyBLEP correction of a unit step at phase 0, for a phase advance of dt per sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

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
  if (volume_ > 0) wake();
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
  if (volume_ > 0 && started_ && !tones_.empty()) wake();
}

// Opens the default device for a tone, unless it is open already or there is none.
bool SdlAudio::wake() {
  if (device_ != 0) return true;
  if (!started_) start();  // which opens the device itself when the volume is up
  if (failed_) return false;
  if (device_ != 0) return true;
  // The callback starts afresh: it finds its place on the timeline again.
  rendering_ = false;
  level_ = 0;
  phase_ = 0;
  sounding_ = false;
  onsetStart_ = -1;
  afterWake_ = opened_ > 0;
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
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = std::string(driver ? driver : "audio") + ", " + std::to_string(rate_) + " Hz, " +
                 std::to_string(frames_) + "-frame buffer";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Once the last tone has left the device and a short silence has passed, the device closes
// and SDL's audio thread ends with it.
void SdlAudio::sleepIfSilent(std::int64_t realNow) {
  const double hz = static_cast<double>(machine::timerHz);
  const double now = timeline_.programTimeAt(realNow);
  if (device_ == 0) {  // the tones kept while muted, once they are over
    std::erase_if(tones_, [now](const Tone& t) { return t.end < now; });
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
  const double buffer = static_cast<double>(frames_) / rate_;
  return buffer + renderMargin + buffer;
}

// A tone of the timeline, kept until it has sounded; silences need nothing.
void SdlAudio::schedule(const machine::ToneEntry& entry) {
  if (entry.frequency == 0 || entry.units <= 0) return;
  if (volume_ > 0) wake();
  const auto start = static_cast<double>(entry.start);
  const Tone tone{
      start, start + static_cast<double>(entry.units) * static_cast<double>(machine::soundUnit),
      static_cast<double>(entry.frequency)};
  lastEnd_ = std::max(lastEnd_, tone.end);
  const DeviceLock lock(device_);
  auto at = std::upper_bound(tones_.begin(), tones_.end(), tone.start,
                             [](double s, const Tone& t) { return s < t.start; });
  tones_.insert(at, tone);
}

// The break key or the end of the program: what sounds is cut, what waits is dropped.
void SdlAudio::silenceFrom(machine::Time from) {
  const auto cut = static_cast<double>(from);
  lastEnd_ = std::min(lastEnd_, cut);
  const DeviceLock lock(device_);
  std::erase_if(tones_, [cut](const Tone& t) { return t.start >= cut; });
  for (Tone& t : tones_) t.end = std::min(t.end, cut);
}

// SDL asks for the next samples.
void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

// The samples of the program time now being played, less one buffer of delay.
void SdlAudio::render(float* out, int frames) {
  // SDL holds the device lock while it calls back: tones_ is ours here.
  const double hz = static_cast<double>(machine::timerHz);
  const double perFrame = hz / rate_;
  const double delay = (static_cast<double>(frames_) / rate_ + renderMargin) * hz;
  const double target = timeline_.programTimeAt(monotonicNanoseconds()) - delay;
  if (!rendering_ || std::abs(target - position_) > jumpSeconds * hz) {
    position_ = target;
    rendering_ = true;
  } else {
    position_ += (target - position_) * followRate;
  }
  while (!tones_.empty() && tones_.front().end <= position_) tones_.pop_front();
  const double rampStep = 1.0 / (rampSeconds * rate_);
  const double amplitude = fullLevel * volume_.load();
  std::size_t index = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = position_ + i * perFrame;
    while (index < tones_.size() && tones_[index].end <= t) ++index;
    const Tone* tone = index < tones_.size() && tones_[index].start <= t ? &tones_[index] : nullptr;
    if (tone) {
      if (!sounding_ || tone->start != onsetStart_) {
        const double late = (t - tone->start) / hz;
        worstOnset_ = std::max(worstOnset_.load(), late);
        if (afterWake_) worstWakeOnset_ = std::max(worstWakeOnset_.load(), late);
        afterWake_ = false;
        onsetStart_ = tone->start;
      }
      frequency_ = tone->frequency;
      sounding_ = true;
      level_ = std::min(1.0, level_ + rampStep);
    } else {
      sounding_ = false;
      level_ = std::max(0.0, level_ - rampStep);
    }
    if (level_ <= 0.0) {
      out[i] = 0.0f;
      phase_ = 0.0;
      continue;
    }
    const double dt = std::min(frequency_ / rate_, 0.5);
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase_, dt);
    v -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    out[i] = static_cast<float>(amplitude * level_ * v);
  }
  position_ += frames * perFrame;
}

}  // namespace hosts::sdl
