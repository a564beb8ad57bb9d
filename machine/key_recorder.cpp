#include "machine/key_recorder.h"

#include "machine/conversions.h"
#include "machine/key_script.h"
#include "machine/script_time.h"

namespace machine {

// The first line of a recording: the clock and date its random seed came from.
std::string recordingHeader(const LocalTime& start) {
  return std::string(recordingHeaderStart) + clockText(start) + ", date " + dateText(start);
}

// A key of a recording, as its raw pair.
std::string keyLine(Time at, Key key) {
  return std::to_string(scriptMilliseconds(at)) + " key " + std::to_string(key.code) + ":" +
         std::to_string(key.scan);
}

// The last line of a recording.
std::string closeLine(Time at) {
  return std::to_string(scriptMilliseconds(at)) + " close";
}

// Starts a recording with its first line.
KeyRecorder::KeyRecorder(const std::filesystem::path& path, const LocalTime& start, Flush flush)
    : out_(path), flush_(flush) {
  write(recordingHeader(start));
}

// A key as it reaches the buffer.
void KeyRecorder::key(Time at, Key key) {
  if (!closed_) write(keyLine(at, key));
}

// The end of the session, with every line in the file.
void KeyRecorder::close(Time at) {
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

}  // namespace machine
