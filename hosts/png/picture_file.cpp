#include "hosts/png/picture_file.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace hosts::png {

namespace {

// An image description for libpng's simple interface.
png_image imageOf(int width, int height, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  return image;
}

// Writes through a temporary file beside the target, renamed over it once complete.
void writeImage(const std::filesystem::path& path, png_image& image, const void* pixels,
                const void* colormap) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const bool written =
      png_image_write_to_file(&image, temporary.string().c_str(), 0, pixels, 0, colormap) != 0;
  const std::string message = image.message;
  png_image_free(&image);
  std::error_code error;
  if (written) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return;
  }
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  throw std::runtime_error("cannot write the picture " + path.string() + ": " +
                           (written ? error.message() : message));
}

}  // namespace

// A shot of the screen, in four palette entries.
void writePng(const std::filesystem::path& path, const machine::Screen& screen) {
  png_image image =
      imageOf(machine::Screen::width, machine::Screen::height, PNG_FORMAT_RGB_COLORMAP);
  image.colormap_entries = 4;
  std::array<std::uint8_t, 12> colormap{};
  for (std::size_t i = 0; i < 4; ++i) {
    const machine::Rgb& colour = screen.palette()[i];
    colormap[3 * i] = colour.red;
    colormap[3 * i + 1] = colour.green;
    colormap[3 * i + 2] = colour.blue;
  }
  writeImage(path, image, screen.pixels().data(), colormap.data());
}

// A screenshot of any size.
void writeRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    throw std::runtime_error("cannot write the picture " + path.string() +
                             ": the pixels do not match its size");
  }
  png_image image = imageOf(width, height, PNG_FORMAT_RGB);
  writeImage(path, image, rgb.data(), nullptr);
}

// The 4:3 view: each screen row becomes six rows of five-pixel blocks.
std::vector<std::uint8_t> playerViewRgb(const machine::Screen::Pixels& pixels,
                                        const std::array<machine::Rgb, 4>& palette) {
  constexpr std::size_t width = machine::Screen::width;
  constexpr std::size_t height = machine::Screen::height;
  constexpr std::size_t blockWidth = playerViewWidth / width;
  constexpr std::size_t blockHeight = playerViewHeight / height;
  constexpr std::size_t rowBytes = 3 * blockWidth * width;
  std::vector<std::uint8_t> rgb(rowBytes * blockHeight * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = &rgb[y * blockHeight * rowBytes];
    std::uint8_t* at = row;
    for (std::size_t x = 0; x < width; ++x) {
      const machine::Rgb& colour = palette[pixels[y * width + x] & 3];
      for (std::size_t i = 0; i < blockWidth; ++i) {
        *at++ = colour.red;
        *at++ = colour.green;
        *at++ = colour.blue;
      }
    }
    for (std::size_t copy = 1; copy < blockHeight; ++copy) {
      std::copy(row, row + rowBytes, row + copy * rowBytes);
    }
  }
  return rgb;
}

// A golden picture, as colour numbers.
std::optional<machine::Screen::Pixels> readPng(const std::filesystem::path& path,
                                               const std::array<machine::Rgb, 4>& palette) {
  png_image image = imageOf(0, 0, 0);
  if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return std::nullopt;
  if (image.width != machine::Screen::width || image.height != machine::Screen::height) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return std::nullopt;
  machine::Screen::Pixels pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &rgba[4 * i];
    if (p[3] != 255) return std::nullopt;
    const machine::Rgb colour{p[0], p[1], p[2]};
    std::size_t number = 0;
    while (number < palette.size() && palette[number] != colour) ++number;
    if (number == palette.size()) return std::nullopt;
    pixels[i] = static_cast<std::uint8_t>(number);
  }
  return pixels;
}

}  // namespace hosts::png
