#include "hosts/png/screenshot.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/png/picture_file.h"

namespace hosts::png {
namespace {

// The numbers stop well before the integer's limit.
constexpr int largestShotNumber = 99'999'999;

// The number of a name durlo-NNNN.png (four digits or more), 0 for any other name.
int shotNumber(std::string_view name) {
  if (!name.starts_with("durlo-") || !name.ends_with(".png")) return 0;
  const std::string_view digits = name.substr(6, name.size() - 10);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.size() < 4 || end != digits.data() + digits.size()) return 0;
  // A number past the last one (beyond the integer's range too) counts as the last.
  if (error == std::errc::result_out_of_range) return largestShotNumber;
  if (error != std::errc{}) return 0;
  return std::min(number, largestShotNumber);
}

std::string shotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "durlo-%04d.png", number);
  return name;
}

}  // namespace

std::filesystem::path saveScreenshot(const std::filesystem::path& folder,
                                     const machine::Screen& screen) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  int highest = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    highest = std::max(highest, shotNumber(it->path().filename().string()));
  }
  if (error)
    throw std::runtime_error("cannot save a screenshot in " + folder.string() + ": " +
                             error.message());
  // Black while the display is switched off, as the player sees it then.
  std::vector<std::uint8_t> rgb = playerViewRgb(screen.pixels(), screen.palette());
  if (!screen.displayEnabled()) std::fill(rgb.begin(), rgb.end(), std::uint8_t{0});
  for (int number = highest + 1;; ++number) {
    if (number > largestShotNumber) {
      throw std::runtime_error("cannot save a screenshot in " + folder.string() + ": " +
                               shotName(largestShotNumber) + " is the last number there is");
    }
    const std::filesystem::path path = folder / shotName(number);
    if (writeNewRgbPng(path, playerViewWidth, playerViewHeight, rgb)) return path;
  }
}

}  // namespace hosts::png
