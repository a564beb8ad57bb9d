/*
 * Merges two 128-byte images of the records file so that each option keeps its better score. The
 * stored image is first checked for shape, then its five lines are compared one by one with ours,
 * and the result is either new bytes to store or nothing. Both images share one layout, so a line
 * is found by its offset alone.
 */
#include "records/records_merge.h"

#include "game/record_value.h"

namespace records {

namespace {

constexpr std::size_t lineLength = 23;
constexpr std::size_t fileSize = 128;

// Skips the speed byte: option 1 starts at 1, option 5 at 93, and 6 gives 116, the end of the last
// line.
std::size_t lineOffset(int option) {
  return 1 + lineLength * static_cast<std::size_t>(option - 1);
}

}  // namespace

std::string recordsFileImage(const game::State& state) {
  std::string bytes(1, static_cast<char>(state.speedFactor));
  for (int option = 1; option <= 5; ++option) bytes += state.recordLines[option];
  bytes += "\r\n\x1a";
  // With 23-character lines the text is 1 + 115 + 3 = 119 bytes, so nine zeros follow.
  bytes.resize(fileSize, '\0');
  return bytes;
}

bool looksLikeRecordsFile(const std::string& bytes) {
  if (bytes.size() != fileSize) return false;
  for (int option = 1; option <= 5; ++option) {
    const std::size_t at = lineOffset(option);
    for (std::size_t i = at; i < at + 3; ++i) {
      if (bytes[i] < '0' || bytes[i] > '9') return false;
    }
  }
  return true;
}

bool beatsStoredLine(std::string_view ours, std::string_view stored) {
  return game::recordValue(ours) > game::recordValue(stored);
}

std::optional<std::string> mergedRecords(const std::string& stored, const std::string& ours) {
  if (!looksLikeRecordsFile(stored)) {
    if (stored == ours) return std::nullopt;
    return ours;
  }
  // Starting from the stored copy keeps its speed byte, whatever ours holds.
  std::string merged = stored;
  bool better = false;
  // An image of ours under 116 bytes replaces nothing; substr could otherwise start past its end
  // and throw.
  for (int option = 1; option <= 5 && ours.size() >= lineOffset(6); ++option) {
    const std::string_view line = std::string_view(ours).substr(lineOffset(option), lineLength);
    const std::string_view kept = std::string_view(stored).substr(lineOffset(option), lineLength);
    if (!beatsStoredLine(line, kept)) continue;
    merged.replace(lineOffset(option), lineLength, line);
    better = true;
  }
  if (!better) return std::nullopt;
  return merged;
}

}  // namespace records
