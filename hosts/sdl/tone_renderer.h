// The speaker's samples: the tone timeline as a band-limited square wave, a buffer at a time,
// at the program time the player is hearing. It only computes: the speaker hands it the
// tones, and with every buffer the program time due at that moment.
//
// Checklist of what it implements:
// - a square wave with PolyBLEP-corrected edges at the device's own rate, so the high notes
//   of the fanfare do not alias into a whine; gentle ramps where a tone starts or stops;
// - a render delay of one buffer and a little more behind the program time due, so that a
//   tone that starts when the program reaches it is rendered from its first sample;
// - program time runs forward only: a buffer asked for early or late is rendered a little
//   slower or faster (the pitch stays, only the timeline's pace bends), so no tone is cut or
//   heard twice; after a long stop the rendering jumps to where the program is;
// - the onset of every tone is timed against the real clock: how long after its designed
//   moment its first sample comes (a tone that was over before it sounded counts as late
//   as it was when it was dropped).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

namespace hosts::sdl {

class ToneRenderer {
 public:
  // One tone: program time in timer periods, frequency in hertz.
  struct Tone {
    double start, end;
    double frequency;
  };

  // A device of `rate` samples a second asking for `frames` at a time opened: rendering
  // starts afresh at the next buffer. Tones starting before `countFrom` (program time)
  // sounded before it and are not timed.
  void restart(int rate, int frames, double countFrom);
  // Seconds the rendering stays behind the program time due: one buffer and a margin.
  double delay() const;

  // A tone of the timeline (starts come in the order of the timeline).
  void add(const Tone& tone);
  // What sounds at `cut` stops there; what starts from it on is dropped.
  void silenceFrom(double cut);
  // Forgets the tones over by `now` (while no device renders them).
  void forgetEndedBy(double now);
  // Whether a tone is kept, sounding or to come.
  bool holdsTones() const { return !tones_.empty(); }

  // Fills `out` with `frames` samples at `amplitude` (of full scale) for a device call at
  // the moment program time `due` is due.
  void render(float* out, int frames, double due, double amplitude);

  // The largest delay seen between a tone's designed moment and its first sample, in
  // seconds (0 when none sounded or all were on time), and how many tones were timed.
  double worstOnsetDelay() const { return worstOnset_.load(); }
  int onsets() const { return onsets_.load(); }

 private:
  void timeOnset(double start, double heard);

  std::deque<Tone> tones_;
  int rate_ = 48000;
  int frames_ = 256;
  bool rendering_ = false;
  double position_ = 0;    // program time of the next sample
  double lastTimed_ = -1;  // start of the last tone whose onset was timed
  double phase_ = 0;       // of the square wave, 0..1
  double level_ = 0;       // gate, 0..1
  double frequency_ = 0;
  std::atomic<double> worstOnset_ = 0;
  std::atomic<int> onsets_ = 0;
};

}  // namespace hosts::sdl
