// File access in the current directory: the 128-byte block reading of the old disk system,
// and writing that replaces a file only once the new one is whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace machine {

class Files {
 public:
  // `directory` stands for the current directory (tests give a temporary one).
  explicit Files(std::filesystem::path directory = ".");
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Error 53 when the file does not exist, 71 when it exists but cannot be read.
  void openForReading(const std::string& name);
  // Exactly `count` characters: the file's bytes, then code 0 up to the end of its last
  // 128-byte block, then code 26.
  std::string readChars(int count);
  // Starts a new file of that name (written beside it and renamed over it at closeFiles).
  // Error 67 when it cannot be created, 70 when the directory is write-protected.
  void openForWriting(const std::string& name);
  void writeText(std::string_view text);
  void writeLineEnd();
  // Closes every open file. A file being written receives the end-of-file mark 26 and zero
  // bytes to the next multiple of 128, is flushed to disk and replaces the old file; a failure
  // at any step leaves the old file as it was and fails with 61, 70, 71 or 72.
  void closeFiles();
  // Drops every open file without writing anything (the end of the program).
  void abandon();

  // For tests: the next disk write fails with this operating-system error (e.g. ENOSPC).
  void injectWriteFailure(int osError) { injectedError_ = osError; }

 private:
  std::filesystem::path directory_;
  std::string readData_;
  std::size_t readPosition_ = 0;
  bool reading_ = false;
  std::string writeData_;
  std::filesystem::path writeTarget_;
  bool writing_ = false;
  int injectedError_ = 0;
};

// The operating system's error numbers mapped onto the game's: see files.cpp for the table.
int failureForOsError(int osError, bool writing);

}  // namespace machine
