// Record lines and records files as the game stores them, written out byte by byte.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/pace.h"
#include "support/test_support.h"

namespace testing_support {

// A record line of the file's layout: the score with leading zeros (000 to 999), the name in
// nine places, 5 March 1987.
inline std::string recordLine(int score, const std::string& name = "PAUL") {
  std::string digits = std::to_string(score);
  digits.insert(0, 3 - digits.size(), '0');
  std::string paddedName = name;
  paddedName.resize(9, ' ');
  return digits + " \xAF" + paddedName + " 05\xFA" + "03\xFA" + "87";
}

// A records file as the game writes it: the speed byte, the five 23-character lines of
// options 1 to 5, a line end, the end-of-file mark and the zero filling to 128 bytes.
inline std::string recordsFileBytes(int speedByte, const std::array<std::string, 5>& lines) {
  std::string bytes(1, static_cast<char>(speedByte));
  for (const std::string& line : lines) {
    if (line.size() != 23)
      throw std::invalid_argument("a record line is not 23 characters: " + line);
    bytes += line;
  }
  bytes += "\r\n\x1a";
  bytes.resize(128, '\0');
  return bytes;
}

// The same for the record lines as the game's state holds them (entries 1 to 5) and the
// shipped speed byte.
inline std::string recordsFileBytes(const std::array<std::string, 6>& recordLines) {
  return recordsFileBytes(game::shippedSpeedFactor, {recordLines[1], recordLines[2], recordLines[3],
                                                     recordLines[4], recordLines[5]});
}

// The records file that goes with the game.
inline std::string shippedRecords() {
  return readFile(std::filesystem::path(DURLO_SOURCE_DIR) / "data" / "durlo.rec");
}

}  // namespace testing_support
