// One run of the program over a host: the window, the headless virtual machine, or any other
// that supplies a clock, maybe a speaker, and a way to connect its screen and keys.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/sound_log.h"
#include "key_scripts/key_recorder.h"
#include "key_scripts/key_script.h"
#include "key_scripts/output_file.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace app {

// Something the command line asks for cannot be done; nothing has run yet.
class CannotStart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the command line asks a run to write beside the game: the sound log, the recording of
// its keys, and the shots of the key script. It stands between the host and the machine's
// keyboard, so that the recording sees every key in the order it reaches the buffer.
class SessionFiles : public machine::InputSink {
 public:
  // Writes the screen as a picture file: the host's way of keeping a shot.
  using PictureWriter = std::function<void(const std::filesystem::path&, const machine::Screen&)>;

  // Opens the sound log and starts the recording, whose first line gives `start` (the clock
  // as read for the random seed); throws CannotStart when either cannot be written. Made
  // before the machine, so that its sinks outlive it. Shots go to `writePicture`.
  SessionFiles(const Options& options, const machine::LocalTime& start, PictureWriter writePicture,
               key_scripts::KeyRecorder::Flush recordingFlush);

  // The machine whose keyboard, tones and screen the files follow.
  void attach(machine::Machine& m);
  void keyPressed(machine::Key key) override;
  // A shot of the screen as it stands; a failure is told and the run goes on.
  void shoot(const std::filesystem::path& path) const;
  // The end of the run: the last sounds go to the log and the recording gets its close;
  // false (and a line on the standard error) when either could not be written whole.
  bool finish();

 private:
  machine::Machine* m_ = nullptr;
  PictureWriter writePicture_;
  std::filesystem::path shotFolder_;  // where the script's shots are named from
  std::optional<key_scripts::OutputFile> soundFile_;
  std::optional<app::SoundLog> soundLog_;
  std::optional<key_scripts::KeyRecorder> recorder_;
};

// What the session needs of a host.
struct Host {
  machine::Clock& clock;
  // The host's sound output; nothing for a silent host (the timing stays the same).
  machine::AudioSink* speaker = nullptr;
  // Called last before the program's first step: the screen to show and where the host's
  // keys go. A real-time host starts its program time here.
  std::function<void(const machine::Screen&, machine::InputSink&)> connect;
  // A key script without `close` closes 60 s of program time after its last event (headless
  // runs, which would otherwise never end).
  bool closesAfterScript = false;
  // How the host keeps a key script's shot (a PNG file on the desktop, a picture kept by the
  // web page).
  SessionFiles::PictureWriter writePicture;
  // Whether the recording reaches its file line by line (a file on a disk) or in blocks (a
  // file in the host's memory, which dies with the run anyway).
  key_scripts::KeyRecorder::Flush recordingFlush = key_scripts::KeyRecorder::Flush::eachLine;
  // Called once the program has ended, its screen still there: a host that shows the picture
  // only when it is due shows the program's last one here.
  std::function<void(const machine::Screen&)> ended = nullptr;
};

// Where a headless run's virtual clock starts: the real local time `now`, unless the
// recording's first line or the command line's --clock and --date say otherwise.
machine::LocalTime virtualStart(const Options& options, const key_scripts::KeyScript& script,
                                const machine::LocalTime& now);

// The exit status of a run that went well but whose sound log or recording is not whole.
inline constexpr int outputsIncomplete = 3;

// The program over `host` with the files `options` ask for and the events of `script`;
// returns the program's exit status (outputsIncomplete instead of 0 when the files are not
// whole). Throws CannotStart before anything ran: when an output or a shot names the key
// script, the records file or another output.
int runSession(const Host& host, const Options& options, const key_scripts::KeyScript& script);

// The host's window system is gone in the middle of a wait and the process must end without
// going back to the program: the records are kept as a closed window keeps them, and the
// sound log and the recording are finished. Returns the exit status runSession would have.
int endSessionNow();

}  // namespace app
