#include "hosts/png/picture_file.h"

#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "machine/files.h"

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

[[noreturn]] void cannotWrite(const std::filesystem::path& path, const std::string& reason) {
  throw std::runtime_error("cannot write the picture " + path.string() + ": " + reason);
}

// The PNG file's bytes, made in memory.
std::string encoded(const std::filesystem::path& path, png_image& image, const void* pixels,
                    const void* colormap) {
  png_alloc_size_t size = 0;
  std::string bytes;
  bool made = png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap) != 0;
  if (made) {
    bytes.resize(size);
    made = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap) != 0;
    bytes.resize(size);
  }
  const std::string message = image.message;
  png_image_free(&image);
  if (!made) cannotWrite(path, message);
  return bytes;
}

// The picture goes to a temporary file beside the target (a hidden one, locked while it is
// written, so that one a killed run left is cleared by the next), and takes the target's name
// only once it is whole: renamed over it, or with `replace` false given the name only if no
// file has it (false then). A symbolic link of the target's name is never followed nor
// replaced.
bool writeImage(const std::filesystem::path& path, const std::string& bytes, bool replace) {
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::string name = path.filename().string();
  struct stat named {};
  if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
    cannotWrite(path, "it is a symbolic link");
  }
  machine::removeStaleTemporaries(folder, name);
  int fd = -1, lockFd = -1;
  std::filesystem::path temporary;
  int error = machine::createTemporary(folder, name, fd, lockFd, temporary);
  if (error != 0) cannotWrite(path, std::strerror(error));
  error = machine::writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  bool taken = false;
  if (error == 0 && replace) {
    if (::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  } else if (error == 0) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      error = errno;
      // A file system without that kind of rename: a second name, given only if free.
      if ((error == EINVAL || error == ENOSYS) && ::link(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
      } else if (error == EINVAL || error == ENOSYS) {
        error = 0;
      }
      taken = error == EEXIST;
    }
  }
  ::unlink(temporary.c_str());  // after a rename, nothing has that name any more
  ::close(lockFd);
  if (taken) return false;
  if (error != 0) cannotWrite(path, std::strerror(error));
  return true;
}

// An RGB picture's image description, its size checked.
png_image rgbImage(const std::filesystem::path& path, int width, int height,
                   std::span<const std::uint8_t> rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    cannotWrite(path, "the pixels do not match its size");
  }
  return imageOf(width, height, PNG_FORMAT_RGB);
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
  writeImage(path, encoded(path, image, screen.pixels().data(), colormap.data()), true);
}

// A picture of any size.
void writeRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb) {
  png_image image = rgbImage(path, width, height, rgb);
  writeImage(path, encoded(path, image, rgb.data(), nullptr), true);
}

// A screenshot under a name of its own.
bool writeNewRgbPng(const std::filesystem::path& path, int width, int height,
                    std::span<const std::uint8_t> rgb) {
  png_image image = rgbImage(path, width, height, rgb);
  return writeImage(path, encoded(path, image, rgb.data(), nullptr), false);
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
