/*
 * Sets up what a test borrows from the system: a user without root's rights, a temporary
 * directory, a child process, files. The two classes undo in their destructors what their
 * constructors did. A child from startChild is left for the caller to wait for.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace testing_support {

OrdinaryUser::OrdinaryUser() {
  constexpr uid_t nobody = 65534;
  // Only the effective user changes; the saved user id stays 0, which lets the destructor switch
  // back.
  if (::geteuid() == 0 && ::seteuid(nobody) == 0) switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
  // Going on with the wrong user would falsify the tests that follow.
  if (switched_ && ::seteuid(0) != 0) std::abort();
}

bool OrdinaryUser::ordinary() const {
  return ::geteuid() != 0;
}

TempDir::TempDir() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    std::ostringstream name;
    name << "durlo-test-" << std::hex << seed() << seed();
    path_ = base / name.str();
    // False means that the name is already in use, so another is drawn.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken the owner's rights away, and without them the removal would fail.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

Child startChild(const std::function<void(const std::function<void(char)>& tell)>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return {-1, '\0'};
  // Otherwise the child would inherit unwritten output and could print it a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    body([fd = channel[1]](char c) {
      if (::write(fd, &c, 1) != 1) ::_exit(1);
    });
    ::_exit(0);
  }
  ::close(channel[1]);
  char told = '\0';
  // Waits until the child tells or ends; its end closes the pipe, and the read gives 0 bytes.
  if (pid < 0 || ::read(channel[0], &told, 1) != 1) told = '\0';
  ::close(channel[0]);
  return {pid, told};
}

std::filesystem::path outputPath(const std::string& name) {
  const std::filesystem::path dir = DURLO_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
