#include "machine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

#include "machine/failure.h"

namespace machine {

namespace {

constexpr std::size_t blockSize = 128;
constexpr char endOfFileMark = 26;

// Only a plain name of a file in the game's directory: nothing that climbs out of it or into
// another one.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

constexpr std::size_t temporarySuffixLength = 16;

// A name for the new file beside the old one that no one else picks by chance:
// ".durlo.rec-" and 16 hexadecimal digits, then ".tmp".
std::string temporaryName(const std::string& name) {
  static const char digits[] = "0123456789abcdef";
  std::random_device seed;
  std::string suffix;
  for (int i = 0; i < 2; ++i) {
    for (unsigned bits = seed(), j = 0; j < 8; ++j, bits >>= 4) suffix += digits[bits & 15];
  }
  return "." + name + "-" + suffix + ".tmp";
}

// Whether a file name is one temporaryName gives for `name`.
bool isTemporaryName(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + "-";
  constexpr std::string_view end = ".tmp";
  if (file.size() != prefix.size() + temporarySuffixLength + end.size()) return false;
  if (!file.starts_with(prefix) || !file.ends_with(end)) return false;
  const std::string_view suffix = file.substr(prefix.size(), temporarySuffixLength);
  return suffix.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file's name as the player would look for it: absolute, without "./" in it.
std::string shownName(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string name = (error ? path : absolute).lexically_normal().string();
  if (name.size() > 1 && name.ends_with('/')) name.pop_back();
  return name;
}

// A failure of a file operation with its number and the line that says which file and why.
[[noreturn]] void fileFailure(int number, const std::filesystem::path& path, bool writing,
                              std::string_view reason) {
  throw Failure(number,
                std::string(writing ? "cannot write " : "cannot read ") + shownName(path) + ": " +
                    std::string(reason),
                writing);
}

// The same for an error of the operating system. A file that is not there is told by the
// folder it was looked for in.
[[noreturn]] void systemFailure(int osError, const std::filesystem::path& path, bool writing) {
  const int number = failureForOsError(osError, writing);
  if (!writing && osError == ENOENT) {
    throw Failure(number,
                  "there is no " + path.filename().string() + " in " +
                      shownName(path.parent_path().empty() ? "." : path.parent_path()),
                  false);
  }
  fileFailure(number, path, writing, std::strerror(osError));
}

constexpr std::string_view notPlain = "not a plain file (a pipe, a device or a folder)";

// A file opened with `flags`, without waiting; -1 with the system's `error`, or with `error`
// 0 when it is no plain file (and is closed again).
int openIfPlain(const std::filesystem::path& path, int flags, int& error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    error = 0;
    return -1;
  }
  return fd;
}

// The longest chain of symbolic links a save follows (the system's own limit).
constexpr int longestLinkChain = 40;

// The file a save must replace: the one a symbolic link (or a chain of them) leads to, so the
// link stays and its target gets the new file, a target still to be made (a dangling link)
// too; the name itself otherwise. Only a link of the player's own, or of root's, is followed:
// in a folder others may write to, anyone else's could lead the save to any file the player
// may write (error 70, as the system's own protection of such links says).
std::filesystem::path throughLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int links = 0; links < longestLinkChain; ++links) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return current;
    if (!mayFollowLink(link.st_uid, ::geteuid())) {
      fileFailure(70, current, true, "a symbolic link of another user's, not followed");
    }
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) return current;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  systemFailure(ELOOP, path, true);
}

}  // namespace

bool mayFollowLink(uid_t linkOwner, uid_t player) {
  return linkOwner == player || linkOwner == 0;
}

// Temporary files of saves that were cut short (the program killed in the middle of one):
// every one in the folder that no running save holds locked goes. Nothing here is an error.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path path = entry->path();
    if (!isTemporaryName(path.filename().native(), name)) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        sameFile(opened, named)) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

namespace {

// The new file gets the old one's owner where the process may give it (only root may give a
// file to another user; a group of the player's own is kept too), then its mode. The owner
// comes first, as giving a file away may clear the mode's set-id bits.
void takeOver(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // the player's own user and group stay
  }
  ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

// A new temporary file in `folder`, locked for as long as this save runs (the lock stays with
// `lockFd` until it is closed). 0, or the operating system's error.
int createTemporary(const std::filesystem::path& folder, const std::string& name, int& fd,
                    int& lockFd, std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    temporary = folder / temporaryName(name);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // Locked before anything is written. Another save may have taken the new file for a
    // stale one in between; then it is given up and another name is tried.
    struct stat opened {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(temporary.c_str(), &named) == 0 && sameFile(opened, named)) {
      lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (lockFd >= 0) return 0;
    }
    const int error = errno;
    ::close(fd);
    fd = -1;
    if (error == EMFILE || error == ENFILE) return error;
  }
  return EEXIST;
}

// Writes every byte; 0 or the operating system's error.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

// The operating system's error of a call that returned `result`, 0 when it worked.
int errorOf(int result) {
  return result == 0 ? 0 : errno;
}

// Makes a finished rename last through a power cut. Only a nicety: before and after it the
// directory holds either the whole old file or the whole new one, so a failure changes nothing
// the player could lose and is not reported.
void syncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// How the operating system's failures reach the error handler, which tells the player what
// went wrong by the number:
//
//   errno                                   reading   writing
//   ENOENT, ENOTDIR, ENAMETOOLONG             53        67    no such file / cannot create it
//   EISDIR, ELOOP, EEXIST, EMFILE, ENFILE     71        67    there but unusable / cannot create
//   EACCES, EPERM, EROFS, ETXTBSY             71        70    no permission, write-protected
//   ENOSPC, EDQUOT                            61        61    the disk (or the quota) is full
//   EIO                                       71        72    the device fails
//   ENXIO, ENODEV, ENOMEDIUM, EBUSY, EAGAIN   71        71    the drive is not ready
//   anything else                             72        72    some other disk fault
int failureForOsError(int osError, bool writing) {
  switch (osError) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return writing ? 67 : 53;
    case EISDIR:
    case ELOOP:
    case EEXIST:
    case EMFILE:
    case ENFILE:
      return writing ? 67 : 71;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return writing ? 70 : 71;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case EIO:
      return writing ? 72 : 71;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
    case EBUSY:
    case EAGAIN:
      return 71;
    default:
      return 72;
  }
}

Files::Files(std::filesystem::path directory) : directory_(std::move(directory)) {}

Files::~Files() {
  abandon();
}

// The file `name` in the game's directory; a name that could reach outside it fails with
// `badNameFailure` (53 when reading: there is no such file; 67 when writing: none can be made).
std::filesystem::path Files::pathOf(const std::string& name, int badNameFailure) const {
  if (!isPlainName(name)) {
    fileFailure(badNameFailure, directory_ / name, badNameFailure != 53,
                "not the name of a file in that folder");
  }
  return directory_ / name;
}

// Opens the records file for reading at start-up, taking its first block at once.
void Files::openForReading(const std::string& name) {
  closeReading();
  const std::filesystem::path path = pathOf(name, 53);
  readFd_ = openPlainFile(path, O_RDONLY, false);
  readPath_ = path;
  reading_ = true;
  loadBlock();
}

// The stored file read again before a save: nothing stops the save when it cannot be.
bool Files::openForReadingIfReadable(const std::string& name) {
  closeReading();
  if (!isPlainName(name)) return false;
  const std::filesystem::path path = directory_ / name;
  int error = 0;
  const int fd = openIfPlain(path, O_RDONLY, error);
  if (fd < 0) return false;
  readFd_ = fd;
  readPath_ = path;
  reading_ = true;
  if (readBlock() == 0) return true;
  closeReading();
  return false;
}

Files::SaveTurn::~SaveTurn() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with it
}

// The folder's lock, taken as soon as no other game holds it. A save takes milliseconds; one
// that holds the folder for seconds is stuck (its process stopped), and the save goes on
// without the lock rather than wait for ever.
Files::SaveTurn Files::waitForSaveTurn(const std::string& name) const {
  const std::filesystem::path folder = throughLinks(pathOf(name, 67)).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return SaveTurn(-1);
  constexpr auto longestWait = std::chrono::seconds(5);
  constexpr auto retry = std::chrono::milliseconds(5);
  for (auto waited = std::chrono::milliseconds(0); waited < longestWait; waited += retry) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return SaveTurn(fd);
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // a folder that takes no locks
    std::this_thread::sleep_for(retry);
  }
  return SaveTurn(fd);
}

// The next 128-byte block of the file being read: a short last block is completed with zeros,
// and after the last block everything reads as the end-of-file mark.
void Files::loadBlock() {
  if (const int error = readBlock(); error != 0) {
    const std::filesystem::path path = readPath_;
    closeReading();
    systemFailure(error, path, false);
  }
}

// loadBlock's reading: 0, or the operating system's error.
int Files::readBlock() {
  block_.assign(blockSize, '\0');
  blockPosition_ = 0;
  std::size_t got = 0;
  while (!endOfData_ && got < blockSize) {
    const ssize_t n = ::read(readFd_, block_.data() + got, blockSize - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) endOfData_ = true;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0) pastLastBlock_ = true;
  return 0;
}

// The next `count` characters of the file. Every byte of the data is returned as it is, a 26
// among them too; reading past the end never fails. A negative count, or reading with no file
// open, is a bad call (error 5).
std::string Files::readChars(int count) {
  if (count < 0 || !reading_) raise(5);
  const auto wanted = static_cast<std::size_t>(count);
  std::string chars;
  chars.reserve(wanted);
  while (chars.size() < wanted) {
    if (pastLastBlock_) {
      chars.append(wanted - chars.size(), endOfFileMark);
    } else if (blockPosition_ == blockSize) {
      loadBlock();
    } else {
      const std::size_t n = std::min(wanted - chars.size(), blockSize - blockPosition_);
      chars.append(block_, blockPosition_, n);
      blockPosition_ += n;
    }
  }
  return chars;
}

void Files::closeReading() {
  if (readFd_ >= 0) ::close(readFd_);
  readFd_ = -1;
  readPath_.clear();
  reading_ = false;
  block_.clear();
  blockPosition_ = 0;
  endOfData_ = false;
  pastLastBlock_ = false;
}

// The injected failure for this step of a save, if there is one (then it is used up).
int Files::injectedFailure(SaveStep step) {
  if (injected_.osError == 0 || (injected_.at && *injected_.at != step)) return 0;
  const int error = injected_.osError;
  injected_ = {};
  return error;
}

// Starts the new records file: its bytes go to a fresh temporary file beside the old one,
// which stays untouched until closeFiles has the new one whole on disk. Through a symbolic
// link the file it leads to is replaced, and the new file keeps the old one's mode and, where
// the process may give it, its owner. A folder that refuses the new file while the old one is
// writable gets the bytes written over the old file instead. A file still being written is
// finished first, as closeFiles would.
void Files::openForWriting(const std::string& name) {
  const std::filesystem::path target = throughLinks(pathOf(name, 67));
  if (writing_) commitWrite();
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) systemFailure(EISDIR, target, true);
    // A pipe or a device is never opened: it could hold the program up for ever.
    if (!S_ISREG(existing.st_mode)) fileFailure(71, target, true, notPlain);
    // A records file the player has made read-only is write-protected: the save must not
    // slip past that by renaming a new file over it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      systemFailure(errno, target, true);
    }
  }
  const std::filesystem::path folder = target.parent_path();
  removeStaleTemporaries(folder, target.filename().native());
  int fd = -1, lockFd = -1;
  std::filesystem::path temporary;
  int error = injectedFailure(SaveStep::create);
  if (error == 0) {
    error = createTemporary(folder, target.filename().native(), fd, lockFd, temporary);
  }
  if (error == 0) {
    if (exists) takeOver(fd, existing);
  } else if (exists && (error == EACCES || error == EPERM)) {
    fd = openPlainFile(target, O_WRONLY | O_NOFOLLOW, true);  // the old file, for a save in place
    temporary.clear();
  } else {
    systemFailure(error, exists ? target : folder, true);
  }
  writeFd_ = fd;
  lockFd_ = lockFd;
  temporary_ = temporary;
  writeTarget_ = target;
  writeData_.clear();
  writing_ = true;
}

// A file opened with `flags`, without waiting, so that a pipe of that name cannot hold the
// game up; anything but a plain file (a pipe, a device, a directory) is inaccessible (71).
// What fails is raised.
int Files::openPlainFile(const std::filesystem::path& path, int flags, bool writing) {
  int error = 0;
  const int fd = openIfPlain(path, flags, error);
  if (fd >= 0) return fd;
  if (error != 0) systemFailure(error, path, writing);
  fileFailure(71, path, writing, notPlain);
}

// Appends the bytes as they are, whatever their codes; a bad call with no file open (error 5).
void Files::writeText(std::string_view text) {
  if (!writing_) raise(5);
  writeData_.append(text);
}

void Files::writeLineEnd() {
  writeText("\r\n");
}

// Any other file (the settings) saved the records file's way, with its bytes as they are.
void Files::replaceFile(const std::string& name, std::string_view bytes) {
  openForWriting(name);
  writeData_ = bytes;
  commitWrite(true);
}

void Files::closeFiles() {
  closeReading();
  if (writing_) commitWrite();
}

// The save itself: data, end-of-file mark and zero filling into the temporary file, flushed to
// the disk, then renamed over the old file in one step. In place, the bytes go over the old
// file from its start and it is cut to their length before the flush.
void Files::commitWrite(bool asIs) {
  const bool inPlace = temporary_.empty();
  std::string bytes = writeData_;
  if (!asIs) {
    bytes += endOfFileMark;
    bytes.append((blockSize - bytes.size() % blockSize) % blockSize, '\0');
  }

  int error = injectedFailure(SaveStep::write);
  if (error == 0) error = writeAll(writeFd_, bytes);
  if (error == 0 && inPlace)
    error = errorOf(::ftruncate(writeFd_, static_cast<off_t>(bytes.size())));
  if (error == 0) error = injectedFailure(SaveStep::flush);
  if (error == 0) error = errorOf(::fsync(writeFd_));
  if (error != 0) failWrite(error);

  error = injectedFailure(SaveStep::close);
  const int fd = writeFd_;
  writeFd_ = -1;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && !inPlace) error = injectedFailure(SaveStep::replace);
  if (error == 0 && !inPlace) error = errorOf(::rename(temporary_.c_str(), writeTarget_.c_str()));
  if (error != 0) failWrite(error);

  temporary_.clear();
  const std::filesystem::path folder = writeTarget_.parent_path();
  dropWrite();
  syncDirectory(folder);
}

// A failed save: the temporary file goes, the old file stays as it was, the number is raised.
void Files::failWrite(int osError) {
  const std::filesystem::path target = writeTarget_;
  dropWrite();
  systemFailure(osError, target, true);
}

void Files::dropWrite() {
  if (writeFd_ >= 0) ::close(writeFd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (lockFd_ >= 0) ::close(lockFd_);  // only now may another save take the file for stale
  writeFd_ = -1;
  lockFd_ = -1;
  temporary_.clear();
  writeTarget_.clear();
  writeData_.clear();
  writing_ = false;
}

// The end of the program: every open file is let go, nothing half-saved replaces anything.
void Files::abandon() {
  closeReading();
  dropWrite();
}

}  // namespace machine
