// File access in the current directory: the 128-byte block reading of the old disk system,
// and writing that replaces a file only once the new one is whole.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  // As openForReading, but false instead of a failure when the file is missing or cannot be
  // read (a save reading the stored file again before it replaces it).
  bool openForReadingIfReadable(const std::string& name);

  // The turn of a save in the folder of a file: while it is held, no other game saves there
  // (a lock on the folder, let go when the turn ends).
  class SaveTurn {
   public:
    explicit SaveTurn(int fd) : fd_(fd) {}
    ~SaveTurn();
    SaveTurn(SaveTurn&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;
    SaveTurn& operator=(SaveTurn&&) = delete;

   private:
    int fd_;
  };
  // Waits for the turn to save `name` (through its links) while another game saves in the
  // same folder, a few seconds at most; then the save goes on all the same.
  SaveTurn waitForSaveTurn(const std::string& name) const;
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
  int readBlock();
  int injectedFailure(SaveStep step);
  [[noreturn]] void failWrite(int osError);
  // `asIs`: the bytes are written without mark or filling.
  void commitWrite(bool asIs = false);
  void dropWrite();
  void closeReading();

  std::filesystem::path directory_;
  int readFd_ = -1;
  std::filesystem::path readPath_;  // for the reason of a failure
  std::string block_;               // the 128-byte block being read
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

// Whether a save follows a symbolic link owned by `linkOwner`: only the player's own links
// and root's.
bool mayFollowLink(uid_t linkOwner, uid_t player);

// What the files beside the game share with other files the program writes whole (the
// pictures): a new file `folder`/.NAME-XXXXXXXXXXXXXXXX.tmp, created and locked for as long as
// `lockFd` stays open, so that one left by a run killed in its middle is told from one being
// written; 0 or the operating system's error.
int createTemporary(const std::filesystem::path& folder, const std::string& name, int& fd,
                    int& lockFd, std::filesystem::path& temporary);
// The temporary files of `name` in `folder` that no running write holds: what runs killed in
// their middle left.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& name);
// Every byte to `fd`; 0 or the operating system's error.
int writeAll(int fd, std::string_view bytes);

}  // namespace machine
