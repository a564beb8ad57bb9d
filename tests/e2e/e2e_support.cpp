/*
 * Starts programs as child processes and turns what they leave behind into values a test can
 * compare. A launch forks with its output sent to two temporary files; wait() polls until the
 * child is reaped or killed, then reads those files back. Pictures go the other way, from PNG to
 * colour numbers, and then into a Screen for the shared text readers. Xvfb is started by a
 * separate fork that reports its display number through a pipe.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "hosts/png/picture_file.h"
#include "support/screen_reading.h"

namespace e2e {
namespace {

// The process id keeps test programs running at once apart, the counter the files within one: the
// first Process gets numbers 1 for out and 2 for err.
std::filesystem::path outputFile(const char* kind) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("durlo-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "." + kind);
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program that exits with 3 gives 3; one ended by SIGKILL (9) gives 128 + 9 = 137.
int decodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

Process::Process(const Launch& launch) : out_(outputFile("out")), err_(outputFile("err")) {
  // execvp takes pointers to writable characters, so the arguments are copied. argv points into
  // these strings, which must stay unchanged until the exec.
  std::vector<std::string> args = launch.args;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // From here the child leaves through _exit, never by returning or throwing into the test code
    // it shares with its parent. 126 means the setup failed, 127 that the program could not be
    // executed.
    if (chdir(launch.dir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : launch.env) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
}

Process::~Process() {
  if (running()) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  // The error_code overloads keep a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(out_, ignored);
  std::filesystem::remove(err_, ignored);
}

// Also reaps the child. waitpid hands out a status once, so it is kept in status_; checking that
// first also stops a later kill from reaching a reused process id.
bool Process::running() {
  if (status_ || pid_ <= 0) return false;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) == pid_) {
    status_ = decodeStatus(raw);
    return false;
  }
  return true;
}

void Process::signal(int number) {
  if (running()) kill(pid_, number);
}

Result Process::wait(std::chrono::milliseconds limit) {
  Result r;
  if (!waitFor([&] { return !running(); }, limit)) {
    r.timedOut = true;
    // The child has not been reaped yet, so its id is still its own even if it ended just now. The
    // blocking waitpid then collects the real status, 137 if the kill ended it.
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    status_ = decodeStatus(raw);
  }
  r.status = status_.value_or(-1);
  r.out = slurp(out_);
  r.err = slurp(err_);
  return r;
}

Result run(const Launch& launch, std::chrono::milliseconds limit) {
  Process p(launch);
  return p.wait(limit);
}

std::string binary() {
  return DURLO_BINARY;
}

std::filesystem::path sourceDir() {
  return DURLO_SOURCE_DIR;
}

std::filesystem::path goldenDir() {
  return std::filesystem::path(DURLO_TESTS_DIR) / "e2e" / "golden";
}

void copyShippedRecords(const std::filesystem::path& dir) {
  std::filesystem::copy_file(sourceDir() / "data" / "durlo.rec", dir / "durlo.rec",
                             std::filesystem::copy_options::overwrite_existing);
}

std::optional<machine::Screen::Pixels> readShot(const std::filesystem::path& path) {
  return hosts::png::readPng(path, machine::cgaPalette0);
}

std::optional<machine::Screen::Pixels> readPlayerView(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return std::nullopt;
  // libpng converts to three bytes per pixel whatever the file holds, which the index arithmetic
  // below relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  if (!read || image.width != hosts::png::playerViewWidth ||
      image.height != hosts::png::playerViewHeight) {
    return std::nullopt;
  }
  constexpr int width = hosts::png::playerViewWidth;
  const auto colourAt = [&](int x, int y) {
    const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    return machine::Rgb{p[0], p[1], p[2]};
  };
  machine::Screen::Pixels pixels{};
  for (int y = 0; y < machine::Screen::height; ++y) {
    for (int x = 0; x < machine::Screen::width; ++x) {
      // The block's top-left pixel sets the colour the other 29 must match. Screen pixel (10, 20)
      // is the block from (50, 120) to (54, 125).
      const machine::Rgb colour = colourAt(5 * x, 6 * y);
      for (int dy = 0; dy < 6; ++dy) {
        for (int dx = 0; dx < 5; ++dx) {
          if (colourAt(5 * x + dx, 6 * y + dy) != colour) return std::nullopt;
        }
      }
      const auto& palette = machine::cgaPalette0;
      const auto found = std::find(palette.begin(), palette.end(), colour);
      if (found == palette.end()) return std::nullopt;
      pixels[static_cast<std::size_t>(y * machine::Screen::width + x)] =
          static_cast<std::uint8_t>(found - palette.begin());
    }
  }
  return pixels;
}

// A shot as a screen, so that the game's own test readers can read it.
machine::Screen screenOf(const machine::Screen::Pixels& picture) {
  machine::Screen screen;
  for (int y = 0; y < machine::Screen::height; ++y) {
    for (int x = 0; x < machine::Screen::width; ++x) {
      screen.setPixel(x, y, picture[static_cast<std::size_t>(y * machine::Screen::width + x)]);
    }
  }
  return screen;
}

bool cellShows(const machine::Screen::Pixels& picture, int row, int column, std::uint8_t code) {
  return testing_support::cellShows(screenOf(picture), row, column, code);
}

::testing::AssertionResult rowShows(const machine::Screen::Pixels& picture, int row, int column,
                                    std::string_view text) {
  return testing_support::showsText(screenOf(picture), row, column, text);
}

bool installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // With <=, an empty entry at the end of PATH is still tried; it yields the bare program name,
  // looked up in the current directory. For "/a:/b" start runs 0, 3, 6 and stops past the size of
  // 5.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// On failure name_ stays empty, which is how ready() reports it.
VirtualDisplay::VirtualDisplay() {
  if (!installed("Xvfb")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, an Xvfb that dies early gives end of file, and the read
  // loop stops at once instead of waiting out the poll.
  close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20'000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  stop();
}

// Resetting pid_ lets the destructor call this again harmlessly. name_ is kept, so env() still
// names the display after the server has gone.
void VirtualDisplay::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  pid_ = -1;
}

Environment VirtualDisplay::env() const {
  return {{"DISPLAY", name_}, {"WAYLAND_DISPLAY", std::nullopt}, {"XAUTHORITY", std::nullopt}};
}

}  // namespace e2e
