// Where a window run keeps the records when the player starts durlo where there is no
// durlo.rec: the player's data folder, as durlo-play does.
//
// A durlo.rec in the current folder always wins (the game as it always was, and every
// scripted run); so does --records-dir. Otherwise the window plays in $XDG_DATA_HOME/durlo
// (~/.local/share/durlo), which gets a copy of the records file shipped with the game on the
// first run, never over one that is there. Headless runs keep the current folder.
#pragma once

#include <filesystem>
#include <optional>

#include "hosts/user_folders.h"

namespace hosts {

// The records file that goes with the game whose program is `program`: where the package
// and `cmake --install` put it (DURLO_RECORDS_FROM_BIN from the program's folder), or the
// copy the build puts beside the program (data/durlo.rec); nothing without either.
std::optional<std::filesystem::path> shippedRecords(const std::filesystem::path& program);

// The folder a window run started in `current` plays in: nothing when `current` holds a
// durlo.rec (or there is no data folder), else the player's, made and given the shipped
// records file `shipped` if it has none yet; the player is told once where it is. What
// fails is told on the standard error, and the run then plays where the records would be,
// so that the error handler names that folder.
std::optional<std::filesystem::path> playersRecordsFolder(
    const Environment& env, const std::filesystem::path& current,
    const std::optional<std::filesystem::path>& shipped);

// The running program's own file (/proc/self/exe); nothing where the system does not say.
std::optional<std::filesystem::path> runningProgram();

}  // namespace hosts
