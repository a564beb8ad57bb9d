// The sprite record: how a small picture is stored and read.
//
// A record holds the width in bits (two bits per pixel), the height, and the pixel rows from
// top to bottom, each row starting on a new byte; within a byte the leftmost of its four
// pixels sits in the two highest bits, as in the graphics adapter's screen memory.
//
// A sprite made once for the whole run (the game's own set) may carry its rows spread out
// as well, ready to be laid on the screen's colour numbers eight at a time.
#pragma once

#include <cstdint>
#include <span>

namespace machine {

struct Sprite {
  std::uint16_t widthBits = 0;
  std::uint16_t height = 0;
  std::span<const std::uint8_t> rows;  // height × bytesPerRow() bytes
  // Empty, or the rows spread: each row's colour numbers, one byte a pixel, padded with 0 to
  // spreadRowBytes().
  std::span<const std::uint8_t> spread;
  // With spread rows of one or two words: which pixels of a row's last word are the sprite's,
  // a byte each; 0 without them.
  std::uint64_t spreadLastMask = 0;

  constexpr int width() const { return widthBits / 2; }
  constexpr int bytesPerRow() const { return (widthBits + 7) / 8; }
  // Size of the whole record in bytes: the two 16-bit fields and the rows.
  constexpr int recordBytes() const { return 4 + height * bytesPerRow(); }
  // Colour number 0..3 of pixel (i, j), 0 <= i < width(), 0 <= j < height.
  constexpr int colourAt(int i, int j) const {
    const std::uint8_t byte = rows[static_cast<std::size_t>(j * bytesPerRow() + i / 4)];
    return (byte >> (6 - 2 * (i % 4))) & 3;
  }
  constexpr int spreadRowBytes() const { return (width() + 7) / 8 * 8; }
};

enum class SpriteAction { xorAction, overwrite };

}  // namespace machine
