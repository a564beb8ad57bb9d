// Key scripts: a session's key presses, shots and the closing of the window as a text file,
// one event a line, so that a run can be scripted, recorded and replayed.
//
//   # durlo keys, clock 13:05:07, date 03-05-1987      (a recording's first line)
//   0 key Down          milliseconds of program time since the start
//   +2500 key Enter     or +N after the previous event
//   +100 type Hélène    one key per character after the one blank, in code page 437
//   +50 key 0:72        a raw pair CODE:SCAN
//   +10 shot field.png  the screen as it stands, as a PNG
//   +60000 close        the player closes the window
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/backend.h"

namespace machine {

struct ScriptEvent {
  enum class Action { key, shot, close };
  Time at = 0;  // program time
  Action action = Action::key;
  Key key{};
  std::string file;  // of a shot
  int line = 0;      // where it was written
};

struct KeyScript {
  std::vector<ScriptEvent> events;  // in the order they happen
  // The clock and date a recorded session started from (its first line), if it says so.
  std::optional<LocalTime> recordedStart;
  bool closes() const {
    return !events.empty() && events.back().action == ScriptEvent::Action::close;
  }
  Time lastEventTime() const { return events.empty() ? 0 : events.back().at; }
};

// A malformed script, naming the line (0 when the file itself cannot be read).
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

KeyScript parseKeyScript(std::string_view text);
KeyScript readKeyScript(const std::filesystem::path& path);

// A script without `close` closes this long after its last event (headless runs).
inline constexpr Time automaticCloseDelay = 60 * timerHz;

// Puts a script's events on a clock through `schedule` (the clock's own): keys go to
// `inputs`, shots to `shoot`, and `close` throws CloseRequest from the wait that reaches it.
// With `closeAutomatically`, a script without `close` gets one 60 s after its last event.
using ScheduleFunction = std::function<void(Time, std::function<void()>)>;
void scheduleScript(const KeyScript& script, const ScheduleFunction& schedule, InputSink& inputs,
                    const std::function<void(const std::string&)>& shoot, bool closeAutomatically);

// Milliseconds of a script line for a program time, to the nearest (a time made from whole
// milliseconds gives them back exactly).
std::int64_t scriptMilliseconds(Time t);

// The first program time after `t` that a script line can name (a whole millisecond): a key
// that arrives in a window during a wait that began at `t` reaches the buffer then, so that
// a recording replays with the key in the same wait.
Time nextScriptTime(Time t);

// "hh:mm:ss" of the 24-hour clock and "mm-dd-yyyy" of a real calendar day.
struct ClockOfDay {
  int hour = 0, minute = 0, second = 0;
};
struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
std::optional<ClockOfDay> parseClockText(std::string_view text);
std::optional<CalendarDate> parseDateText(std::string_view text);

// Writes the keys of a session as a script while it runs: the first line gives the clock and
// date as read at the start, then each key as a raw pair at its program time, then `close`.
// Every line is flushed at once, so a run that is killed keeps what it recorded.
class KeyRecorder {
 public:
  // Throws std::runtime_error when the file cannot be created.
  KeyRecorder(const std::filesystem::path& path, const LocalTime& start);
  void key(Time at, Key key);
  void close(Time at);
  // A write failed (the disk is full, say): the recording stops there.
  bool failed() const { return failed_; }

 private:
  void write(const std::string& line);
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
  bool closed_ = false;
};

// The lines a recording is made of.
std::string recordingHeader(const LocalTime& start);
std::string keyLine(Time at, Key key);
std::string closeLine(Time at);

}  // namespace machine
