// File access in the current directory: the 128-byte block reading of the old disk system,
// and writing that replaces a file only once the new one is whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

class Files {
 public:
  // `directory` stands for the current directory (tests give a temporary one). A file name is
  // always a plain name inside it: one holding "/" or naming "." or ".." is refused (53 when
  // reading, 67 when writing).
  explicit Files(std::filesystem::path directory = ".");
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Error 53 when the file does not exist, 71 when it exists but cannot be read or is not a
  // plain file (a pipe, a device, a directory: never waited on).
  void openForReading(const std::string& name);
  // Exactly `count` characters: the file's bytes as they are (a 26 among them too), then code 0
  // up to the end of its last 128-byte block, then code 26.
  std::string readChars(int count);
  // Starts a new file of that name: written beside it and renamed over it at closeFiles,
  // through a symbolic link to the file it leads to, with the old file's mode and (where the
  // process may) owner. When the folder refuses the new file but the old one is writable, the
  // bytes go over the old file in place instead. Stale temporary files of cut-short saves that
  // no running save holds are removed. Error 67 when the file cannot be created, 70 when it is
  // write-protected, 71 when the name is a pipe or a device (the old file then stays as it
  // is). A file still being written is first finished as closeFiles does.
  void openForWriting(const std::string& name);
  // Append to the file being written (error 5 when none is).
  void writeText(std::string_view text);
  void writeLineEnd();
  // Closes every open file. A file being written receives the end-of-file mark 26 and zero
  // bytes to the next multiple of 128, is flushed to disk and replaces the old file; a failure
  // at any step leaves the old file as it was and fails with 61, 67, 70, 71 or 72.
  void closeFiles();
  // A file beside the game other than the records (the settings) saved the same way, with
  // `bytes` as they are: no end-of-file mark, no filling. Fails as closeFiles does, the old
  // file staying as it was.
  void replaceFile(const std::string& name, std::string_view bytes);
  // Drops every open file without writing anything (the end of the program).
  void abandon();

  // The steps of a save, each a point where the disk can fail.
  enum class SaveStep { create, write, flush, close, replace };
  // For tests: the next disk write step fails with this operating-system error (e.g. ENOSPC),
  // or, given `at`, that step of the save does. Used once.
  void injectWriteFailure(int osError) { injected_ = {osError, std::nullopt}; }
  void injectWriteFailure(int osError, SaveStep at) { injected_ = {osError, at}; }

 private:
  struct Injected {
    int osError = 0;
    std::optional<SaveStep> at;
  };
  std::filesystem::path pathOf(const std::string& name, int badNameFailure) const;
  static int openPlainFile(const std::filesystem::path& path, int flags, bool writing);
  void loadBlock();
  int injectedFailure(SaveStep step);
  [[noreturn]] void failWrite(int osError);
  // `asIs`: the bytes are written without mark or filling.
  void commitWrite(bool asIs = false);
  void dropWrite();
  void closeReading();

  std::filesystem::path directory_;
  int readFd_ = -1;
  std::filesystem::path readPath_;
  std::string block_;  // the 128-byte block being read
  std::size_t blockPosition_ = 0;
  bool endOfData_ = false;      // the file has no bytes after the current block
  bool pastLastBlock_ = false;  // every further character reads as 26
  bool reading_ = false;
  std::string writeData_;
  std::filesystem::path writeTarget_;
  std::filesystem::path temporary_;  // none for a save in place (the folder refused a new file)
  int writeFd_ = -1;
  int lockFd_ = -1;  // holds the temporary file's lock until the save is over
  bool writing_ = false;
  Injected injected_;
};

// The operating system's error numbers mapped onto the game's: see files.cpp for the table.
int failureForOsError(int osError, bool writing);

}  // namespace machine
