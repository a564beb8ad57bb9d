/*
 * Loads a regular file into a string under a byte limit, and turns arbitrary bytes into text that
 * a message can show. The reader opens first, then checks type and size on the open descriptor,
 * then reads in blocks; its refusals and system errors are thrown as UnreadableFile. The quoting
 * does not depend on the reader.
 */
#include "machine/outside_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/cp437.h"

namespace machine {
namespace {

// 16 MiB, 8 KiB.
std::string sizeText(std::size_t bytes) {
  // The shift drops the remainder, so 1.5 MiB shows as "1 MiB".
  return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MiB"
                                         : std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

std::string readLimitedFile(const std::filesystem::path& path, std::size_t largest,
                            std::string_view kind) {
  const auto failed = [] {
    // Saved first, because building the message may change errno.
    const int error = errno;
    return UnreadableFile(std::string("cannot read it: ") + std::strerror(error), error);
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw failed();
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asking the descriptor, not the path, keeps the check on the very file that is read.
  if (::fstat(fd, &info) != 0) throw failed();
  if (!S_ISREG(info.st_mode)) throw UnreadableFile("not a regular file", 0);
  const auto tooLarge = [&] {
    return UnreadableFile(
        "larger than " + std::string(kind) + " can be (" + sizeText(largest) + ")", 0);
  };
  if (static_cast<std::uintmax_t>(info.st_size) > largest) throw tooLarge();
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw failed();
    if (got == 0) break;
    text.append(block, static_cast<std::size_t>(got));
    if (text.size() > largest) throw tooLarge();  // it grew while read
  }
  return text;
}

bool holdsControlCodes(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string quoted(std::string_view s, std::size_t longest) {
  std::string out = "'";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < s.size(); ++characters) {
    // Tested only while bytes remain, so a text of exactly `longest` characters stays whole; an
    // escaped byte counts as one.
    if (characters == longest) {
      out += "...";
      break;
    }
    const std::size_t length = utf8Length(s[i]);
    const auto lead = static_cast<unsigned char>(s[i]);
    const auto decoded = length > 1 ? decodeUtf8(s.substr(i, length)) : std::nullopt;
    if (lead >= 0x20 && lead < 0x7F && lead != '\\') {
      out += s[i];
      ++i;
    } else if (decoded && decoded->size() == 1 && decoded->front() >= 0xA0) {
      // Code points below U+00A0 fail the test above, which sends the C1 controls to the escapes.
      out += s.substr(i, length);
      i += length;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
      out += escaped;
      // One byte only, so decoding can pick up again at the next.
      ++i;
    }
  }
  return out + "'";
}

}  // namespace machine
