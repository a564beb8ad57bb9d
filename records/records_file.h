// The records file "durlo.rec": the speed byte and the five record lines.
#pragma once

#include "game/state.h"

namespace records {

inline constexpr const char* recordsFileName = "durlo.rec";

// Reads speedFactor and recordLines 1..5 (start-up).
void loadRecords(game::Program& p);
// Writes the file when recordsChanged is set, with the save message (the quit entry).
void saveRecords(game::Program& p);
// Writes the file as it stands, without a message (saveRecords, and the closing of the window),
// each option keeping the better of its line and the one stored by now (another game's).
void writeRecordsFile(game::Program& p);

}  // namespace records
