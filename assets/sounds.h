// Every sound of the game, as the game plays it.
#pragma once

#include "machine/machine.h"

namespace assets {

void playStartTune(machine::Machine& m);            // game set-up, holds the game ~2 s
void playEatingTone(machine::Machine& m);           // a point that does not pass the record
void playRecordFanfare(machine::Machine& m);        // the point that first passes the record
void playGaugeStepTone(machine::Machine& m);        // each step of the option-2 time gauge
void playTimeUpSound(machine::Machine& m);          // the option-2 gauge has run out
void startDeathTones(machine::Machine& m);          // "MF" before the death animation
void playDeathTone(machine::Machine& m, int step);  // step 1..31 of the death animation
void playLossTone(machine::Machine& m);             // end of game without a record
void playRecordBeep(machine::Machine& m);           // end of game with a new record
void playErrorBeep(machine::Machine& m);            // the error handler's first action

}  // namespace assets
