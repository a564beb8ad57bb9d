// Music texts: note and control letters turned into tone and silence entries.
#pragma once

#include <string_view>

#include "machine/tone_queue.h"

namespace machine {

enum class Articulation { normal, legato, staccato };

// The settings a music text changes; they last for the whole run.
struct MusicSettings {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  Articulation articulation = Articulation::normal;
};

// Frequency in hertz of semitone 0..11 (C..B) of octave 0..6.
int noteFrequency(int octave, int semitone);

class MusicPlayer {
 public:
  explicit MusicPlayer(ToneQueue& tones);
  // Interprets the text left to right; the sound mode is the tone queue's. A command that
  // breaks the rules fails with error 5, the entries made before it kept.
  void play(std::string_view text);
  const MusicSettings& settings() const { return settings_; }

 private:
  ToneQueue& tones_;
  MusicSettings settings_;
};

}  // namespace machine
