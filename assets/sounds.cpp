#include "assets/sounds.h"

#include "machine/conversions.h"

namespace assets {

// Seven staccato notes in foreground, then background mode and sixty-fourth notes for play.
void playStartTune(machine::Machine& m) {
  m.playMusic("T255MSMFL4O3cc2dgegc2MBl64");
}

// A short buzz for a point scored, queued while the snake goes on.
void playEatingTone(machine::Machine& m) {
  m.playTone(80, 1);
}

// Two rising scales in each octave 2 to 6: the first of each pair holds the game up, the
// second is queued behind it.
void playRecordFanfare(machine::Machine& m) {
  for (int octave = 2; octave <= 6; ++octave) {
    m.playMusic("MFO" + machine::numberText(octave));
    for (int scale = 0; scale < 2; ++scale) m.playMusic("cc#dd#eff#gg#aa#bMB");
  }
}

// A tick of the option-2 time gauge.
void playGaugeStepTone(machine::Machine& m) {
  m.playTone(50, 0.2);
}

// Thirty-one low clicks and buzzes, queued at once: they sound on into the end of the game.
void playTimeUpSound(machine::Machine& m) {
  for (int i = 0; i < 31; ++i) {
    m.playTone(37, 0.2);
    m.playTone(300, 1);
  }
}

// The death animation waits on its tones: foreground mode from here on.
void startDeathTones(machine::Machine& m) {
  m.playMusic("MF");
}

// The rising tone of one step of the death animation, 80 Hz higher each step.
void playDeathTone(machine::Machine& m, int step) {
  m.playTone(80 * step, 1);
}

// The low tone after " PERDU ! ".
void playLossTone(machine::Machine& m) {
  m.playTone(99, 8);
}

// The beep after " BRAVO ! ".
void playRecordBeep(machine::Machine& m) {
  m.beep();
}

// The error handler's first action, before its message.
void playErrorBeep(machine::Machine& m) {
  m.beep();
}

}  // namespace assets
