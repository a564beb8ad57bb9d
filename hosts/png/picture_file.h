// Pictures of the screen as PNG files: the shots of scripted runs, the golden pictures of the
// end-to-end tests, and the window's screenshots.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "machine/screen.h"

namespace hosts::png {

// Writes the 320 × 200 picture in the screen's palette colours (whatever the display switch
// says). The file is written beside the target (a hidden temporary file, which a run killed in
// its middle leaves for the next write of that name to clear) and renamed over it, so a reader
// never sees half a picture; a symbolic link of that name is refused, never followed. Throws
// std::runtime_error naming the file and the reason when it cannot be written.
void writePng(const std::filesystem::path& path, const machine::Screen& screen);

// Reads a picture written by writePng back into colour numbers, given the palette it was
// written with. Nothing when the file is missing or unreadable, is not 320 × 200, or holds a
// colour outside the palette (or a pixel that is not opaque).
std::optional<machine::Screen::Pixels> readPng(const std::filesystem::path& path,
                                               const std::array<machine::Rgb, 4>& palette);

// Writes an RGB picture of any size, three bytes a pixel, rows from the top, the same way
// as writePng.
void writeRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb);
// The same, but the picture takes the name only if no file has it: false when one does.
bool writeNewRgbPng(const std::filesystem::path& path, int width, int height,
                    std::span<const std::uint8_t> rgb);

// The picture as a player sees it on a 4:3 display: 1600 × 1200 pixels, each pixel of the
// screen a block 5 wide and 6 tall in its palette colour, three bytes a pixel, rows from the
// top (for writeRgbPng).
inline constexpr int playerViewWidth = 5 * machine::Screen::width;
inline constexpr int playerViewHeight = 6 * machine::Screen::height;
std::vector<std::uint8_t> playerViewRgb(const machine::Screen::Pixels& pixels,
                                        const std::array<machine::Rgb, 4>& palette);

}  // namespace hosts::png
