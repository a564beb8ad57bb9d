// Text that comes from outside the game (a key script, the window's settings, the desktop's
// folder names): read from its file with limits, and shown in a message without harm.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace machine {

// A file that cannot be read as the text it should be; `osError` is the system's error (0 when
// the file is there but is no plain file, or too large).
class UnreadableFile : public std::runtime_error {
 public:
  UnreadableFile(const std::string& what, int osError)
      : std::runtime_error(what), osError_(osError) {}
  int osError() const { return osError_; }

 private:
  int osError_;
};

// The whole of a plain file of at most `largest` bytes. Opening never waits (a pipe), and
// anything but a plain file (a pipe, a device that never ends, a folder) is refused unread, as
// is a larger file; `kind` names what it should be, for the message ("a key script":
// "larger than a key script can be (16 MiB)"). Throws UnreadableFile.
std::string readLimitedFile(const std::filesystem::path& path, std::size_t largest,
                            std::string_view kind);

// Whether a text holds a control code (which a message showing it would send to a terminal).
bool holdsControlCodes(std::string_view s);

// Outside text as a message shows it: between quotes, every byte that a terminal could take
// for a command (control codes, stray UTF-8 bytes) and the backslash written as \xNN, and a
// text of more than `longest` characters cut with "...".
std::string quoted(std::string_view s, std::size_t longest = 40);

}  // namespace machine
