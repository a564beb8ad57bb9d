#include "app/session.h"

#include <cstdio>
#include <utility>

#include "app/program.h"
#include "assets/font.h"
#include "key_scripts/script_schedule.h"

namespace app {
namespace {

// Whether two names lead to one file: the same device and inode when both exist, or the
// same place once links and dots are resolved when one is still to be made.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  const auto placeA = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
  if (error) return false;
  const auto placeB = std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
  return !error && placeA == placeB;
}

// An output that would write over the key script being played, or over the other output.
void refuseOverwritingInputs(const Options& options) {
  const auto refuse = [](const char* flag, const std::filesystem::path& file, const char* what) {
    throw CannotStart(std::string(flag) + " " + file.string() + " names " + what +
                      "; it would be written over");
  };
  if (options.keys && options.soundLog && sameFile(*options.keys, *options.soundLog))
    refuse("--sound-log", *options.soundLog, "the key script");
  if (options.keys && options.record && sameFile(*options.keys, *options.record))
    refuse("--record", *options.record, "the key script");
  if (options.soundLog && options.record && sameFile(*options.soundLog, *options.record))
    refuse("--record", *options.record, "the sound log's file");
}

}  // namespace

// The two functions that catch stay out of line: the page catches only in functions it names
// (machine/web/CMakeLists.txt).
[[gnu::noinline]] SessionFiles::SessionFiles(const Options& options,
                                             const machine::LocalTime& start,
                                             PictureWriter writePicture,
                                             key_scripts::KeyRecorder::Flush recordingFlush)
    : writePicture_(std::move(writePicture)) {
  refuseOverwritingInputs(options);
  if (options.soundLog) {
    try {
      soundFile_.emplace(*options.soundLog);
    } catch (const std::exception&) {
      throw CannotStart("cannot write the sound log " + options.soundLog->string());
    }
    soundLog_.emplace([this](std::string_view line) { soundFile_->write(line); },
                      [this] { soundFile_->flush(); });
  }
  if (options.record) {
    try {
      recorder_.emplace(*options.record, start, recordingFlush);
    } catch (const std::exception& e) {
      throw CannotStart(e.what());
    }
  }
}

// The sound log hears the tone queue from now on.
void SessionFiles::attach(machine::Machine& m) {
  m_ = &m;
  if (soundLog_) m.tones.addSink(&*soundLog_);
}

// A key on its way to the buffer, recorded at the program time it reaches it.
void SessionFiles::keyPressed(machine::Key key) {
  if (recorder_) recorder_->key(m_->now(), key);
  m_->keyPressed(key);
}

// The screen as a picture; a shot that cannot be written does not stop the game.
[[gnu::noinline]] void SessionFiles::shoot(const std::filesystem::path& path) const {
  try {
    writePicture_(path, m_->screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
  }
}

// The files are complete: what is left of the sound log, and the recording's close.
bool SessionFiles::finish() {
  bool whole = true;
  if (soundLog_) {
    soundLog_->finish(m_->now());
    if (!soundFile_->close()) {
      std::fprintf(stderr, "durlo: the sound log could not be written whole\n");
      whole = false;
    }
  }
  if (recorder_) {
    recorder_->close(m_->now());
    if (recorder_->failed()) {
      std::fprintf(stderr, "durlo: the recording could not be written whole\n");
      whole = false;
    }
  }
  return whole;
}

// The recorded start, or now, with the command line's clock and date over it.
machine::LocalTime virtualStart(const Options& options, const key_scripts::KeyScript& script,
                                const machine::LocalTime& now) {
  machine::LocalTime start = script.recordedStart.value_or(now);
  if (options.clock) {
    start.hour = options.clock->hour;
    start.minute = options.clock->minute;
    start.second = options.clock->second;
    start.nanosecond = 0;
  }
  if (options.date) {
    start.year = options.date->year;
    start.month = options.date->month;
    start.day = options.date->day;
  }
  return start;
}

// The files, the machine over the host's clock, the script's events, then the program.
int runSession(const Host& host, const Options& options, const key_scripts::KeyScript& script) {
  SessionFiles files(options, host.clock.localTime(), host.writePicture, host.recordingFlush);
  machine::Machine m(host.clock, assets::cp437Font());
  if (host.speaker) m.tones.addSink(host.speaker);
  files.attach(m);
  const auto shoot = [&files](const std::filesystem::path& file) { files.shoot(file); };
  key_scripts::scheduleScript(script, host.clock, files, shoot, host.closesAfterScript);
  if (host.connect) host.connect(m.screen, files);
  const int status = runProgram(m);
  if (host.ended) host.ended(m.screen);
  const bool whole = files.finish();
  return status == 0 && !whole ? outputsIncomplete : status;
}

}  // namespace app
