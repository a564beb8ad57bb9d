#include "app/session.h"

#include <cstdio>

#include "app/program.h"
#include "assets/font.h"
#include "machine/png/picture_file.h"
#include "machine/script_schedule.h"

namespace app {

SessionFiles::SessionFiles(const Options& options, const machine::LocalTime& start) {
  if (options.soundLog) {
    soundFile_.open(*options.soundLog, std::ios::binary | std::ios::trunc);
    if (!soundFile_) throw CannotStart("cannot write the sound log " + options.soundLog->string());
    soundLog_.emplace(soundFile_);
  }
  if (options.record) {
    try {
      recorder_.emplace(*options.record, start);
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

// The screen as a PNG file; a shot that cannot be written does not stop the game.
void SessionFiles::shoot(const std::filesystem::path& path) const {
  try {
    machine::png::writePng(path, m_->screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
  }
}

// The files are complete: what is left of the sound log, and the recording's close.
void SessionFiles::finish() {
  if (soundLog_) {
    soundLog_->finish(m_->now());
    soundFile_.flush();
    if (!soundFile_) std::fprintf(stderr, "durlo: the sound log could not be written whole\n");
  }
  if (recorder_) {
    recorder_->close(m_->now());
    if (recorder_->failed())
      std::fprintf(stderr, "durlo: the recording could not be written whole\n");
  }
}

// The recorded start, or now, with the command line's clock and date over it.
machine::LocalTime virtualStart(const Options& options, const machine::KeyScript& script,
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
int runSession(const Host& host, const Options& options, const machine::KeyScript& script) {
  SessionFiles files(options, host.clock.localTime());
  machine::Machine m(host.clock, assets::cp437Font());
  if (host.speaker) m.tones.addSink(host.speaker);
  files.attach(m);
  const auto shoot = [&files](const std::filesystem::path& file) { files.shoot(file); };
  machine::scheduleScript(script, host.clock, files, shoot, host.closesAfterScript);
  if (host.connect) host.connect(m.screen, files, shoot);
  const int status = runProgram(m);
  files.finish();
  return status;
}

}  // namespace app
