// Failures of the machine services and the end of the program.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace machine {

// A failed service operation, carrying the error number the error handler reads:
// 5 bad argument, 6 overflow, 53 file not found, 61 disk full, 67 cannot create,
// 70 write-protected, 71 not ready, 72 other disk fault. Thrown by the services only and
// caught by the program's stage loop, which runs the error handler.
// A failure of the disk also says, for the terminal, which file and the system's reason
// ("durlo.rec: No space left on device"); the game itself sees the number only.
class Failure : public std::exception {
 public:
  explicit Failure(int number, std::string reason = {})
      : number_(number), reason_(std::move(reason)) {}
  int number() const { return number_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return "machine failure"; }

 private:
  int number_;
  std::string reason_;
};

[[noreturn]] inline void raise(int number, std::string reason = {}) {
  throw Failure(number, std::move(reason));
}

// Thrown by endProgram: unwinds the program to its entry, which returns `status`.
class ProgramEnd : public std::exception {
 public:
  explicit ProgramEnd(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "program ended"; }

 private:
  int status_;
};

// Thrown from a waiting point when the player closes the window (or the process is asked to
// stop): the program unwinds to its stage loop, which keeps the records and ends.
class CloseRequest : public std::exception {
 public:
  const char* what() const noexcept override { return "window closed"; }
};

}  // namespace machine
