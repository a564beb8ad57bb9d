// Two copies of the records file kept apart, as two games in one place leave them: the file as
// it stands now and the one this game would write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/state.h"

namespace records {

// The file writeRecordsFile leaves on disk for `state`: the speed byte, the five lines, the
// line end, the end-of-file mark and the zero filling, 128 bytes in all.
std::string recordsFileImage(const game::State& state);

// Whether `bytes` hold a records file: a block of 128 bytes whose five record lines each
// begin with a three-digit score, as the game writes them.
bool looksLikeRecordsFile(const std::string& bytes);

// Whether a game's record line goes over the one stored in its place by another game: only with
// a strictly higher record value (an equal one leaves the stored line).
bool beatsStoredLine(std::string_view ours, std::string_view stored);

// What to store where `stored` is now, when this game would write `ours`: `stored` with each
// option's line replaced by ours where ours has the strictly higher record value, or nothing
// when `stored` is as good on every option. A stored copy that is no records file gives way to
// ours whole.
std::optional<std::string> mergedRecords(const std::string& stored, const std::string& ours);

}  // namespace records
