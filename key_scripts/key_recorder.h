// The recording of a session: its keys written as a key script while it runs, so that a
// headless run of the file replays the same game.
#pragma once

#include <filesystem>
#include <string>

#include "key_scripts/output_file.h"
#include "machine/host.h"

namespace key_scripts {

// Writes the keys of a session as a script while it runs: the first line gives the clock and
// date as read at the start, then each key as a raw pair at its program time, then `close`.
// Every line is flushed at once, so a run that is killed keeps what it recorded, unless the
// file lives in memory that dies with the run (the page's), where the lines are written in
// blocks and at the close.
class KeyRecorder {
 public:
  enum class Flush { eachLine, inBlocks };
  // Throws std::runtime_error when the file cannot be created.
  KeyRecorder(const std::filesystem::path& path, const machine::LocalTime& start,
              Flush flush = Flush::eachLine);
  void key(machine::Time at, machine::Key key);
  void close(machine::Time at);
  // A write failed (the disk is full, say): the recording stops there.
  bool failed() const { return out_.failed(); }

 private:
  void write(const std::string& line);
  OutputFile out_;
  Flush flush_;
  bool closed_ = false;
};

// The lines a recording is made of.
std::string recordingHeader(const machine::LocalTime& start);
std::string keyLine(machine::Time at, machine::Key key);
std::string closeLine(machine::Time at);

}  // namespace key_scripts
