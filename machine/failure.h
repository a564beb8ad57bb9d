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
class Failure : public std::exception {
 public:
  explicit Failure(int number) : number_(number) {}
  // A failure of the file services: what was being done to which file and why, for the line
  // the terminal gets ("cannot write /home/anne/durlo.rec: Read-only file system").
  Failure(int number, std::string detail, bool writing)
      : number_(number), detail_(std::move(detail)), writing_(writing) {}
  int number() const { return number_; }
  const std::string& detail() const { return detail_; }
  // Whether it failed while writing a file (a save).
  bool writing() const { return writing_; }
  const char* what() const noexcept override { return "machine failure"; }

 private:
  int number_;
  std::string detail_;
  bool writing_ = false;
};

[[noreturn]] inline void raise(int number) {
  throw Failure(number);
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
