#include "hosts/sdl/tone_renderer.h"

#include <algorithm>
#include <cmath>

#include "machine/time.h"

namespace hosts::sdl {
namespace {

constexpr double hz = static_cast<double>(machine::timerHz);
constexpr double rampSeconds = 0.0004;
constexpr double renderMargin = 0.002;  // seconds beyond one buffer in the render delay
// Ahead of the program time due by more than this (after the program was stopped), or
// behind it by more than a buffer (the device was kept waiting), the rendering jumps to it;
// closer, each buffer makes up this share of the distance, bending its pace by at most
// `largestBend`.
constexpr double jumpBackSeconds = 0.1;
constexpr double followShare = 0.25;
constexpr double largestBend = 0.5;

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

}  // namespace

void ToneRenderer::restart(int rate, int frames, double countFrom) {
  rate_ = rate;
  frames_ = frames;
  rendering_ = false;
  level_ = 0;
  phase_ = 0;
  lastTimed_ = std::max(lastTimed_, countFrom - 1);
}

double ToneRenderer::delay() const {
  return static_cast<double>(frames_) / rate_ + renderMargin;
}

void ToneRenderer::add(const Tone& tone) {
  auto at = std::upper_bound(tones_.begin(), tones_.end(), tone.start,
                             [](double s, const Tone& t) { return s < t.start; });
  tones_.insert(at, tone);
}

void ToneRenderer::silenceFrom(double cut) {
  std::erase_if(tones_, [cut](const Tone& t) { return t.start >= cut; });
  for (Tone& t : tones_) t.end = std::min(t.end, cut);
}

void ToneRenderer::forgetEndedBy(double now) {
  std::erase_if(tones_, [now](const Tone& t) { return t.end < now; });
}

// A tone's first sample is meant for program time `heard`: how late that is, once a tone.
void ToneRenderer::timeOnset(double start, double heard) {
  if (start <= lastTimed_) return;
  lastTimed_ = start;
  onsets_.fetch_add(1);
  worstOnset_.store(std::max(worstOnset_.load(), (heard - start) / hz));
}

void ToneRenderer::render(float* out, int frames, double due, double amplitude) {
  const double perFrame = hz / rate_;
  // The program time this buffer's first sample is meant for, by design.
  const double heard = due - delay() * hz;
  const double span = frames * perFrame;
  double step = perFrame;
  if (!rendering_ || heard - position_ > span || position_ - heard > jumpBackSeconds * hz) {
    position_ = heard;
    rendering_ = true;
  } else {
    const double bend = followShare * (heard - position_) / span;
    step *= 1.0 + std::clamp(bend, -largestBend, largestBend);
  }
  while (!tones_.empty() && tones_.front().end <= position_) {
    timeOnset(tones_.front().start, heard);  // over before it sounded
    tones_.pop_front();
  }
  const double rampStep = 1.0 / (rampSeconds * rate_);
  std::size_t index = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = position_ + i * step;
    while (index < tones_.size() && tones_[index].end <= t) ++index;
    const Tone* tone = index < tones_.size() && tones_[index].start <= t ? &tones_[index] : nullptr;
    if (tone) {
      timeOnset(tone->start, heard + i * perFrame);
      frequency_ = tone->frequency;
      level_ = std::min(1.0, level_ + rampStep);
    } else {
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
  position_ += frames * step;
}

}  // namespace hosts::sdl
