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

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"

namespace key_scripts {

struct ScriptEvent {
  enum class Action { key, shot, close };
  machine::Time at = 0;  // program time
  Action action = Action::key;
  machine::Key key{};
  std::string file;  // of a shot
  int line = 0;      // where it was written
};

struct KeyScript {
  std::vector<ScriptEvent> events;  // in the order they happen
  // The clock and date a recorded session started from (its first line), if it says so.
  std::optional<machine::LocalTime> recordedStart;
  bool closes() const {
    return !events.empty() && events.back().action == ScriptEvent::Action::close;
  }
  machine::Time lastEventTime() const { return events.empty() ? 0 : events.back().at; }
};

// A malformed script, naming the line (0 when the file itself cannot be read).
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// No real script comes near this size; a larger file is refused unread.
inline constexpr std::size_t largestScriptBytes = std::size_t{16} << 20;
// Nor near this many events (each key, each typed character, each shot and the close): what a
// script costs the run is its events, so a script of more is refused at the line that passes
// the number, before it costs anything.
inline constexpr std::size_t largestScriptEvents = 500'000;

KeyScript parseKeyScript(std::string_view text);
KeyScript readKeyScript(const std::filesystem::path& path);

// How a recording's first line begins; the clock and date follow, as the status row and the
// records show them: "# durlo keys, clock hh:mm:ss, date mm-dd-yyyy".
inline constexpr std::string_view recordingHeaderStart = "# durlo keys, clock ";

}  // namespace key_scripts
