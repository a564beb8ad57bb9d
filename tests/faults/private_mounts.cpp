/*
 * Forks a child that detaches its mounts, runs the caller's function there and sends the resulting
 * text back through a pipe. The exit status tells the parent whether that text counts, whether no
 * namespace was to be had, or whether the child died. Changes the function makes to memory stay in
 * the child.
 */
#include "faults/private_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace faults {

namespace {

constexpr int noNamespaceStatus = 77;

// Writes a whole text to a file of /proc; false when the system refuses it.
bool writeProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The kernel takes an id map in a single write, so a short write counts as failure.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Gives this process mount points of its own; as an ordinary user through a user namespace in
// which it is root.
bool enterPrivateMounts() {
  // Read before unshare: inside a new user namespace the ids stay unmapped until the maps are
  // written.
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An unprivileged process may write gid_map only after setgroups is denied. User 1000 gives
    // the map "0 1000 1", root inside for that one id.
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

std::optional<std::string> inPrivateMounts(const std::function<std::string()>& body) {
  int report[2];
  if (::pipe(report) != 0) return std::nullopt;
  // Otherwise the child would inherit pending output and could print it again.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(report[0]);
    if (!enterPrivateMounts()) ::_exit(noNamespaceStatus);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("exception: ") + e.what();
    }
    const ssize_t ignored = ::write(report[1], text.data(), text.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(report[1]);
  std::string text;
  char buffer[256];
  // Reading to the end before waiting keeps a child with a long text from blocking on a full pipe.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == noNamespaceStatus) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process died";
  return text;
}

}  // namespace faults
