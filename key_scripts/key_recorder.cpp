#include "key_scripts/key_recorder.h"

#include "key_scripts/key_script.h"
#include "key_scripts/script_time.h"
#include "machine/conversions.h"

namespace key_scripts {

// The first line of a recording: the clock and date its random seed came from.
std::string recordingHeader(const machine::LocalTime& start) {
  return std::string(recordingHeaderStart) + machine::clockText(start) + ", date " +
         machine::dateText(start);
}

// A key of a recording, as its raw pair.
std::string keyLine(machine::Time at, machine::Key key) {
  return std::to_string(scriptMilliseconds(at)) + " key " + std::to_string(key.code) + ":" +
         std::to_string(key.scan);
}

// The last line of a recording.
std::string closeLine(machine::Time at) {
  return std::to_string(scriptMilliseconds(at)) + " close";
}

// Starts a recording with its first line.
KeyRecorder::KeyRecorder(const std::filesystem::path& path, const machine::LocalTime& start,
                         Flush flush)
    : out_(path), flush_(flush) {
  write(recordingHeader(start));
}

// A key as it reaches the buffer.
void KeyRecorder::key(machine::Time at, machine::Key key) {
  if (!closed_) write(keyLine(at, key));
}

// The end of the session, with every line in the file.
void KeyRecorder::close(machine::Time at) {
  if (closed_) return;
  write(closeLine(at));
  out_.flush();
  closed_ = true;
}

// One line, on the disk at once unless written in blocks.
void KeyRecorder::write(const std::string& line) {
  if (out_.failed()) return;
  out_.write(line + '\n');
  if (flush_ == Flush::eachLine) out_.flush();
}

}  // namespace key_scripts
