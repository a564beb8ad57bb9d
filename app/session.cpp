#include "app/session.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "app/program.h"
#include "assets/font.h"
#include "key_scripts/script_schedule.h"
#include "records/records_file.h"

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

// An output that would write over the key script being played, the records file, or the
// other output.
void refuseOverwritingInputs(const Options& options) {
  const auto refuse = [](const char* flag, const std::filesystem::path& file, const char* what) {
    throw CannotStart(std::string(flag) + " " + file.string() + " names " + what +
                      "; it would be written over");
  };
  const std::filesystem::path records = records::recordsFileName;
  if (options.soundLog && sameFile(*options.soundLog, records))
    refuse("--sound-log", *options.soundLog, "the records file");
  if (options.record && sameFile(*options.record, records))
    refuse("--record", *options.record, "the records file");
  if (options.keys && options.soundLog && sameFile(*options.keys, *options.soundLog))
    refuse("--sound-log", *options.soundLog, "the key script");
  if (options.keys && options.record && sameFile(*options.keys, *options.record))
    refuse("--record", *options.record, "the key script");
  if (options.soundLog && options.record && sameFile(*options.soundLog, *options.record))
    refuse("--record", *options.record, "the sound log's file");
}

// A shot of the script that would write over the records file, the key script or an output.
void refuseShotsOverFiles(const Options& options, const key_scripts::KeyScript& script) {
  const std::filesystem::path records = records::recordsFileName;
  const std::pair<const std::optional<std::filesystem::path>*, const char*> others[] = {
      {&options.keys, "the key script"},
      {&options.soundLog, "the sound log's file"},
      {&options.record, "the recording's file"}};
  for (const key_scripts::ScriptEvent& event : script.events) {
    if (event.action != key_scripts::ScriptEvent::Action::shot) continue;
    const std::filesystem::path shot = options.shotFolder.value_or("") / event.file;
    const char* named = sameFile(shot, records) ? "the records file" : nullptr;
    for (const auto& [file, what] : others) {
      if (!named && *file && sameFile(shot, **file)) named = what;
    }
    if (named) {
      throw CannotStart("the shot " + event.file + " of line " + std::to_string(event.line) +
                        " names " + named + "; it would be written over");
    }
  }
}

// The first folder on the way to a shot (or the shot itself) that is a symbolic link: a script
// someone else wrote cannot send a picture out of the run's folder through a link there.
std::optional<std::filesystem::path> linkOnTheWay(const std::filesystem::path& folder,
                                                  const std::filesystem::path& file) {
  std::filesystem::path at;
  for (const std::filesystem::path& part : file) {
    at /= part;
    struct stat info {};
    if (::lstat((folder / at).c_str(), &info) != 0) return std::nullopt;
    if (S_ISLNK(info.st_mode)) return at;
  }
  return std::nullopt;
}

// For endSessionNow: the files of the session running now, and the status of the one that
// ended.
SessionFiles* runningFiles = nullptr;
int sessionStatus = 0;

}  // namespace

// The two functions that catch stay out of line: the page catches only in functions it names
// (hosts/web/CMakeLists.txt).
[[gnu::noinline]] SessionFiles::SessionFiles(const Options& options,
                                             const machine::LocalTime& start,
                                             PictureWriter writePicture,
                                             key_scripts::KeyRecorder::Flush recordingFlush)
    : writePicture_(std::move(writePicture)), shotFolder_(options.shotFolder.value_or("")) {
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

// The screen as a picture; a shot that cannot be written does not stop the game. `path` is
// the script's name, from the folder of its shots.
[[gnu::noinline]] void SessionFiles::shoot(const std::filesystem::path& path) const {
  if (const auto link = linkOnTheWay(shotFolder_, path)) {
    std::fprintf(stderr, "durlo: cannot write the picture %s: %s is a symbolic link\n",
                 path.c_str(), link->c_str());
    return;
  }
  try {
    writePicture_(shotFolder_ / path, m_->screen);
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
  refuseShotsOverFiles(options, script);
  SessionFiles files(options, host.clock.localTime(), host.writePicture, host.recordingFlush);
  machine::Machine m(host.clock, assets::cp437Font());
  if (host.speaker) m.tones.addSink(host.speaker);
  files.attach(m);
  const auto shoot = [&files](const std::filesystem::path& file) { files.shoot(file); };
  key_scripts::scheduleScript(script, host.clock, files, shoot, host.closesAfterScript);
  if (host.connect) host.connect(m.screen, files);
  runningFiles = &files;
  const int status = runProgram(m);
  runningFiles = nullptr;
  if (host.ended) host.ended(m.screen);
  const bool whole = files.finish();
  sessionStatus = status == 0 && !whole ? outputsIncomplete : status;
  return sessionStatus;
}

// The program's close where it stands, then the session's files finished.
int endSessionNow() {
  SessionFiles* const files = std::exchange(runningFiles, nullptr);
  if (!files) return sessionStatus;
  const int status = closeProgramNow();
  const bool whole = files->finish();
  return status == 0 && !whole ? outputsIncomplete : status;
}

}  // namespace app
