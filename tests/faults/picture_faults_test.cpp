// Pictures written when things go wrong: the program killed in the middle of screenshots, a
// full disk.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "faults/private_mounts.h"
#include "hosts/png/picture_file.h"
#include "hosts/png/screenshot.h"
#include "support/test_support.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

machine::Screen testScreen() {
  machine::Screen screen;
  screen.fillBox(10, 10, 100, 60, 2);
  return screen;
}

// Whether a file is a PNG picture that reads to its end.
bool wholePicture(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// The names in a folder, the hidden ones too.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A child saves screenshots and a key script's shot over and over until it is killed at a
// moment drawn from a fixed seed. Every picture that has a name is whole; what the killed one
// left, the next one of its name clears, so the numbers go on without a gap.
TEST(PicturesKilled, LeaveNoNameWithoutAWholePictureAndNoTemporaryAfterTheNext) {
  TempDir dir;
  const machine::Screen screen = testScreen();
  std::mt19937 moments(20261221);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  for (int kill = 0; kill < 12; ++kill) {
    const testing_support::Child child = testing_support::startChild([&](const auto& tell) {
      tell('s');
      for (;;) {
        hosts::png::saveScreenshot(dir.path(), screen);
        hosts::png::writePng(dir.path() / "x.png", screen);
      }
    });
    ASSERT_EQ(child.told, 's');
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(moments)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // The next run saves one of each.
    const fs::path next = hosts::png::saveScreenshot(dir.path(), screen);
    hosts::png::writePng(dir.path() / "x.png", screen);
    int number = 0;
    for (const std::string& name : namesIn(dir.path())) {
      ASSERT_NE(name.front(), '.') << "after kill " << kill << " a temporary file is left";
      ASSERT_TRUE(wholePicture(dir.path() / name))
          << "after kill " << kill << ", " << name << " is not a whole picture";
      if (name != "x.png") {
        char expected[32];
        std::snprintf(expected, sizeof expected, "durlo-%04d.png", ++number);
        EXPECT_EQ(name, expected) << "after kill " << kill;
      }
    }
    EXPECT_EQ(next.filename(), namesIn(dir.path()).at(static_cast<std::size_t>(number) - 1));
  }
}

// A picture on a full disk says so in the system's words, and leaves nothing behind.
TEST(PictureOnAFullDisk, SaysNoSpaceIsLeftAndLeavesNothing) {
  TempDir dir;
  const std::optional<std::string> report = inPrivateMounts([&] {
    if (::mount("durlo-test", dir.path().c_str(), "tmpfs", 0, "size=4k") != 0) {
      return "no tmpfs: " + std::to_string(errno);
    }
    // Noise, so that the picture is written in many pieces, not all at its end.
    machine::Screen noise;
    std::mt19937 random(7);
    for (int y = 0; y < machine::Screen::height; ++y) {
      for (int x = 0; x < machine::Screen::width; ++x) {
        noise.setPixel(x, y, static_cast<int>(random() % 4));
      }
    }
    std::string said;
    try {
      hosts::png::saveScreenshot(dir.path(), noise);
    } catch (const std::runtime_error& e) {
      said = e.what();
    }
    return said + "|" + std::to_string(namesIn(dir.path()).size());
  });
  if (!report || report->starts_with("no ")) GTEST_SKIP() << "no file system of the test's own";
  EXPECT_NE(report->find("No space left on device|0"), std::string::npos) << *report;
  EXPECT_NE(report->find("durlo-0001.png"), std::string::npos) << *report;
}

}  // namespace
}  // namespace faults
