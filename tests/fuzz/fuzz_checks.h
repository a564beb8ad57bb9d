// What each fuzz target does with one input and what must hold after it. The libFuzzer
// programs of this folder call these, and the fault tests replay the committed corpora
// through them in the ordinary test suite, so a crash once found stays found.
//
// A check that finds the game's machine misbehaving throws fuzz::Broken; a libFuzzer program
// lets it escape (std::terminate is its crash), the replaying test reports it.
#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/font.h"
#include "game/state.h"
#include "hosts/virtual_clock.h"
#include "key_scripts/key_recorder.h"
#include "key_scripts/key_script.h"
#include "key_scripts/script_time.h"
#include "machine/conversions.h"
#include "machine/failure.h"
#include "machine/machine.h"
#include "machine/music.h"
#include "machine/screen.h"
#include "machine/text_grid.h"
#include "machine/tone_queue.h"
#include "records/records_file.h"
#include "support/test_support.h"

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

class Broken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void require(bool holds, const std::string& what) {
  if (!holds) throw Broken(what);
}

inline std::string_view textOf(Bytes input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// ---------------------------------------------------------------------------------------
// Music texts

// The frequency of every note the pitch table knows, for telling a note from garbage.
inline bool isNoteFrequency(int frequency) {
  for (int octave = 0; octave <= 6; ++octave) {
    for (int semitone = 0; semitone < 12; ++semitone) {
      if (machine::noteFrequency(octave, semitone) == frequency) return true;
    }
  }
  return false;
}

// Follows the tone timeline as the speaker would play it and checks each entry on arrival.
class TimelineChecker : public machine::AudioSink {
 public:
  explicit TimelineChecker(const machine::Clock& clock) : clock_(clock) {}
  void schedule(const machine::ToneEntry& e) override {
    require(e.start % machine::soundUnit == 0, "an entry starts between the player's steps");
    require(e.start >= clock_.now(), "an entry starts in the past");
    require(e.start >= lastEnd_, "an entry overlaps the one before it");
    require(e.units >= 1 && e.units <= 65535, "an entry's length is out of range");
    require(e.frequency == 0 || isNoteFrequency(e.frequency), "a tone is no note of the table");
    lastEnd_ = e.start + e.units * machine::soundUnit;
    ++entries;
  }
  void silenceFrom(machine::Time) override { require(false, "a music text silenced the output"); }
  long entries = 0;

 private:
  const machine::Clock& clock_;
  machine::Time lastEnd_ = 0;
};

// Several music texts (the input split at each byte 0) played in turn, as the game plays its
// tunes: settings carry over, a broken command fails with error 5 and the next text goes on.
inline void checkMusicTexts(Bytes input) {
  hosts::VirtualClock clock;
  machine::ToneQueue tones(clock);
  TimelineChecker checker(clock);
  tones.addSink(&checker);
  machine::MusicPlayer player(tones);
  std::string_view rest = textOf(input);
  for (;;) {
    const std::size_t end = rest.find('\0');
    try {
      player.play(rest.substr(0, end));
    } catch (const machine::Failure& failure) {
      require(failure.number() == 5, "a music text failed with an error other than 5");
    }
    const machine::MusicSettings& s = player.settings();
    require(s.tempo >= 32 && s.tempo <= 255, "the tempo left its range");
    require(s.length >= 1 && s.length <= 64, "the note length left its range");
    require(s.octave >= 0 && s.octave <= 6, "the octave left its range");
    require(tones.queued() <= machine::ToneQueue::capacity, "the tone queue overflowed");
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

// ---------------------------------------------------------------------------------------
// textValue

// The number at the start of a text as the machine's BASIC read it, rebuilt independently:
// the characters that make it, blanks dropped, as a C literal for strtod.
inline std::string numberLiteral(std::string_view text) {
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  std::string literal;
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) literal += text[i++];
  bool digits = false, point = false;
  for (skipBlanks(); digit() || (!point && i < text.size() && text[i] == '.'); skipBlanks()) {
    if (text[i] == '.') point = true;
    if (digit()) digits = true;
    literal += text[i++];
  }
  if (!digits) return "0";
  if (i < text.size() && std::string_view("ED").find(text[i]) != std::string_view::npos) {
    std::string exponent = "e";
    ++i;
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool exponentDigits = false;
    for (skipBlanks(); digit(); skipBlanks()) {
      exponent += text[i++];
      exponentDigits = true;
    }
    if (exponentDigits) literal += exponent;
  }
  return literal;
}

// textValue against strtod on the rebuilt literal: the same number, error 6 exactly when the
// number is beyond a double, 0 (or the tiny value) when it is too small for one.
inline void checkTextValue(Bytes input) {
  const std::string_view text = textOf(input);
  const std::string literal = numberLiteral(text);
  errno = 0;
  const double expected = std::strtod(literal.c_str(), nullptr);
  const bool overflow = errno == ERANGE && std::isinf(expected);
  double value = 0;
  try {
    value = machine::textValue(text);
  } catch (const machine::Failure& failure) {
    require(failure.number() == 6, "textValue failed with an error other than 6");
    require(overflow, "textValue overflowed on a number a double holds: " + literal);
    return;
  }
  require(!overflow, "textValue gave a value for a number beyond a double: " + literal);
  require(std::isfinite(value), "textValue gave no finite value");
  if (std::fabs(expected) < 2.2250738585072014e-308) {
    require(value == 0 || value == expected, "textValue misread a tiny number: " + literal);
  } else {
    require(value == expected, "textValue misread " + literal);
  }
}

// ---------------------------------------------------------------------------------------
// printText

// The text grid as characters: what each cell should show, and where the cursor should be,
// by the printing rules (fit rule, control codes, wrap past column 40, scrolling of rows 2 to
// 24 from the last two rows).
class TextModel {
 public:
  static constexpr int rows = 25, columns = 40;
  static constexpr int blank = -1;  // a cell never written since the last clearing

  TextModel() { clear(); }

  void locate(int row, int column) {
    row_ = row;
    column_ = column;
  }
  void printText(std::string_view text) {
    if (column_ != 1 && static_cast<int>(text.size()) > columns + 1 - column_) lineEnd();
    for (const char c : text) character(static_cast<std::uint8_t>(c));
  }
  void printLine(std::string_view text) {
    printText(text);
    lineEnd();
  }
  int row() const { return row_; }
  int column() const { return column_; }
  int beeps() const { return beeps_; }
  int cell(int row, int column) const { return cells_[index(row, column)]; }

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + column - 1);
  }
  void clear() {
    cells_.fill(blank);
    row_ = column_ = 1;
  }
  void lineEnd() {
    if (row_ >= 24) {
      for (int r = 1; r <= 23; ++r) {
        for (int c = 1; c <= columns; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
      }
      for (int c = 1; c <= columns; ++c) cells_[index(24, c)] = blank;
      row_ = 24;
    } else {
      ++row_;
    }
    column_ = 1;
  }
  void advance() {
    if (++column_ > columns) lineEnd();
  }
  void write(int code) {
    cells_[index(row_, column_)] = code;
    advance();
  }
  void character(int code) {
    switch (code) {
      case 7:
        ++beeps_;
        break;
      case 9:
        do {
          write(' ');
        } while (column_ != 1 && column_ != 9 && column_ != 17 && column_ != 25 && column_ != 33);
        break;
      case 10:
      case 13:
        lineEnd();
        break;
      case 12:
        clear();
        break;
      case 28:
        advance();
        break;
      case 29:
        if (column_ > 1) {
          --column_;
        } else if (row_ > 1) {
          --row_;
          column_ = columns;
        }
        break;
      default:
        write(code);
    }
  }
  std::array<int, rows * columns> cells_{};
  int row_ = 1, column_ = 1;
  int beeps_ = 0;
};

// Every pixel of the screen against the model's cells drawn with the font.
inline void compareWithModel(const machine::Screen& screen, const TextModel& model,
                             const machine::Font& font) {
  const machine::Screen::Pixels& pixels = screen.pixels();
  for (int row = 1; row <= TextModel::rows; ++row) {
    for (int column = 1; column <= TextModel::columns; ++column) {
      const int code = model.cell(row, column);
      bool same = true;
      for (int y = 0; y < 8; ++y) {
        const std::uint8_t bits = code == TextModel::blank ? 0 : font[code][y];
        const std::size_t first =
            static_cast<std::size_t>(((row - 1) * 8 + y) * 320 + (column - 1) * 8);
        for (int x = 0; x < 8; ++x) {
          same = same && pixels[first + x] == (((bits >> (7 - x)) & 1) ? 3 : 0);
        }
      }
      if (!same) {
        throw Broken("the picture differs from the printed text at row " + std::to_string(row) +
                     ", column " + std::to_string(column));
      }
    }
  }
}

// Texts printed at cursor positions chosen by the input: each piece is a row byte, a column
// byte, a length byte (its lowest bit: printLine instead of printText) and that many bytes of
// text. After each piece the cursor and the beeps, and at the end the whole picture, must be
// what the printing rules give.
inline void checkPrintText(Bytes input) {
  machine::Screen screen;
  int beeps = 0;
  const machine::Font& font = assets::cp437Font();
  machine::TextGrid grid(screen, font, [&beeps] { ++beeps; });
  TextModel model;
  while (input.size() >= 3) {
    const int row = input[0] % TextModel::rows + 1;
    const int column = input[1] % TextModel::columns + 1;
    const bool line = (input[2] & 1) != 0;
    const std::size_t length = std::min<std::size_t>(input[2] >> 1, input.size() - 3);
    const std::string_view text = textOf(input.subspan(3, length));
    input = input.subspan(3 + length);
    grid.locate(row, column);
    model.locate(row, column);
    if (line) {
      grid.printLine(text);
      model.printLine(text);
    } else {
      grid.printText(text);
      model.printText(text);
    }
    if (grid.cursorRow() != model.row() || grid.cursorColumn() != model.column()) {
      throw Broken("the cursor stands at " + std::to_string(grid.cursorRow()) + "," +
                   std::to_string(grid.cursorColumn()) + " instead of " +
                   std::to_string(model.row()) + "," + std::to_string(model.column()));
    }
    require(beeps == model.beeps(), "code 7 beeped a wrong number of times");
  }
  compareWithModel(screen, model, font);
}

// ---------------------------------------------------------------------------------------
// The records file

// The records of a file, read as start-up reads them.
struct LoadedRecords {
  int speedFactor = 0;
  std::array<std::string, 6> lines;
};

inline LoadedRecords loadRecordsFrom(const std::filesystem::path& directory) {
  hosts::VirtualClock clock;
  machine::Machine m(clock, assets::cp437Font(), directory);
  game::Program p{m, {}, nullptr};
  try {
    records::loadRecords(p);
  } catch (const machine::Failure& failure) {
    require(false, "loading an existing records file failed with error " +
                       std::to_string(failure.number()));
  }
  return {p.state.speedFactor, p.state.recordLines};
}

// Whatever bytes durlo.rec holds: loading gives a speed byte and five 23-character lines
// (the file's first 116 bytes as they stand, zeros after a short file's end, 26 throughout an
// empty one), saving writes the 128-byte layout, and loading that gives the same records.
inline void checkRecordsFile(Bytes input) {
  static const testing_support::TempDir scratch;  // the records files this process tries
  const std::filesystem::path file = scratch.path() / records::recordsFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()),
              static_cast<std::streamsize>(input.size()));
    require(out.good(), "the scratch file could not be written");
  }
  const LoadedRecords loaded = loadRecordsFrom(scratch.path());

  std::string data(116, input.empty() ? '\x1a' : '\0');
  for (std::size_t k = 0; k < std::min<std::size_t>(input.size(), 116); ++k) {
    data[k] = static_cast<char>(input[k]);
  }
  require(loaded.speedFactor == static_cast<std::uint8_t>(data[0]),
          "the speed factor is not the file's first byte");
  for (std::size_t option = 1; option <= 5; ++option) {
    require(loaded.lines[option] == data.substr(1 + 23 * (option - 1), 23),
            "record line " + std::to_string(option) + " is not the file's bytes");
  }

  {
    hosts::VirtualClock clock;
    machine::Machine m(clock, assets::cp437Font(), scratch.path());
    game::Program p{m, {}, nullptr};
    p.state.speedFactor = static_cast<game::Int>(loaded.speedFactor);
    p.state.recordLines = loaded.lines;
    p.state.recordsChanged = 1;
    try {
      records::saveRecords(p);
    } catch (const machine::Failure& failure) {
      require(false, "saving the records failed with error " + std::to_string(failure.number()));
    }
  }
  const std::string written = testing_support::readFile(file);
  std::string layout = data + "\r\n\x1a";
  layout.resize(128, '\0');
  require(written == layout, "the saved file is not the 128-byte layout of the records");

  const LoadedRecords again = loadRecordsFrom(scratch.path());
  require(again.speedFactor == loaded.speedFactor && again.lines == loaded.lines,
          "the saved records load back different");
}

// ---------------------------------------------------------------------------------------
// Key scripts

// Any text as a key script: it is read or refused with a line number inside the text, and
// what is read holds events in time order whose keys, written back as script lines, read
// back the same.
inline void checkKeyScript(Bytes input) {
  const std::string_view text = textOf(input);
  const long lineCount = std::count(text.begin(), text.end(), '\n') + 1;
  key_scripts::KeyScript script;
  try {
    script = key_scripts::parseKeyScript(text);
  } catch (const key_scripts::KeyScriptError& error) {
    require(error.line() >= 1 && error.line() <= lineCount,
            "a script error names line " + std::to_string(error.line()));
    return;
  }
  machine::Time previous = 0;
  int previousLine = 0;
  std::string rewritten;
  for (const key_scripts::ScriptEvent& event : script.events) {
    require(event.at >= previous, "the script's events are not in time order");
    require(event.line >= previousLine && event.line >= 1 && event.line <= lineCount,
            "an event names a wrong line");
    previous = event.at;
    previousLine = event.line;
    if (event.action == key_scripts::ScriptEvent::Action::key) {
      rewritten += key_scripts::keyLine(event.at, event.key) + "\n";
    }
  }
  const key_scripts::KeyScript reread = key_scripts::parseKeyScript(rewritten);
  std::size_t k = 0;
  for (const key_scripts::ScriptEvent& event : script.events) {
    if (event.action != key_scripts::ScriptEvent::Action::key) continue;
    require(k < reread.events.size(), "a key written back was lost");
    const key_scripts::ScriptEvent& back = reread.events[k++];
    require(back.key == event.key, "a key written back reads as another key");
    require(key_scripts::scriptMilliseconds(back.at) == key_scripts::scriptMilliseconds(event.at),
            "a key written back reads at another time");
  }
  require(k == reread.events.size(), "keys written back read as more keys");
}

}  // namespace fuzz
