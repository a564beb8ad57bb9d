#include "machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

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

// A name for the new file beside the old one that no one else picks by chance.
std::string temporaryName(const std::string& name) {
  static const char digits[] = "0123456789abcdef";
  std::random_device seed;
  std::string suffix;
  for (int i = 0; i < 2; ++i) {
    for (unsigned bits = seed(), j = 0; j < 8; ++j, bits >>= 4) suffix += digits[bits & 15];
  }
  return "." + name + "-" + suffix + ".tmp";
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
  if (!isPlainName(name)) raise(badNameFailure);
  return directory_ / name;
}

// Opens the records file for reading at start-up, taking its first block at once.
void Files::openForReading(const std::string& name) {
  closeReading();
  const std::filesystem::path path = pathOf(name, 53);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise(failureForOsError(errno, false));
  readFd_ = fd;
  reading_ = true;
  loadBlock();
}

// The next 128-byte block of the file being read: a short last block is completed with zeros,
// and after the last block everything reads as the end-of-file mark.
void Files::loadBlock() {
  block_.assign(blockSize, '\0');
  blockPosition_ = 0;
  std::size_t got = 0;
  while (!endOfData_ && got < blockSize) {
    const ssize_t n = ::read(readFd_, block_.data() + got, blockSize - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      closeReading();
      raise(failureForOsError(error, false));
    }
    if (n == 0) endOfData_ = true;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0) pastLastBlock_ = true;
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
// which stays untouched until closeFiles has the new one whole on disk. A file still being
// written is finished first, as closeFiles would.
void Files::openForWriting(const std::string& name) {
  const std::filesystem::path target = pathOf(name, 67);
  if (writing_) commitWrite();
  if (const int error = injectedFailure(SaveStep::create)) raise(failureForOsError(error, true));
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) raise(failureForOsError(EISDIR, true));
    // A records file the player has made read-only is write-protected: the save must not
    // slip past that by renaming a new file over it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      raise(failureForOsError(errno, true));
    }
  }
  int fd = -1;
  std::filesystem::path temporary;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = directory_ / temporaryName(name);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 9)) raise(failureForOsError(errno, true));
  }
  writeFd_ = fd;
  temporary_ = temporary;
  writeTarget_ = target;
  writeData_.clear();
  writing_ = true;
}

// Appends the bytes as they are, whatever their codes; a bad call with no file open (error 5).
void Files::writeText(std::string_view text) {
  if (!writing_) raise(5);
  writeData_.append(text);
}

void Files::writeLineEnd() {
  writeText("\r\n");
}

void Files::closeFiles() {
  closeReading();
  if (writing_) commitWrite();
}

// The save itself: data, end-of-file mark and zero filling into the temporary file, flushed to
// the disk, then renamed over the old file in one step.
void Files::commitWrite() {
  std::string bytes = writeData_;
  bytes += endOfFileMark;
  bytes.append((blockSize - bytes.size() % blockSize) % blockSize, '\0');

  int error = injectedFailure(SaveStep::write);
  if (error == 0) error = writeAll(writeFd_, bytes);
  if (error == 0) error = injectedFailure(SaveStep::flush);
  if (error == 0) error = errorOf(::fsync(writeFd_));
  if (error != 0) failWrite(error);

  error = injectedFailure(SaveStep::close);
  const int fd = writeFd_;
  writeFd_ = -1;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = injectedFailure(SaveStep::replace);
  if (error == 0) error = errorOf(::rename(temporary_.c_str(), writeTarget_.c_str()));
  if (error != 0) failWrite(error);

  temporary_.clear();
  dropWrite();
  syncDirectory(directory_);
}

// A failed save: the temporary file goes, the old file stays as it was, the number is raised.
void Files::failWrite(int osError) {
  dropWrite();
  raise(failureForOsError(osError, true));
}

void Files::dropWrite() {
  if (writeFd_ >= 0) ::close(writeFd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  writeFd_ = -1;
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
