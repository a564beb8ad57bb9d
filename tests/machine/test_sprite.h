// Small sprites for the screen tests, written as rows of colour digits ("0123").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "machine/sprite.h"

namespace testing_support {

class TestSprite {
 public:
  TestSprite(std::initializer_list<std::string_view> rows) {
    // The first row sets the width, so no later row may be shorter; with no rows at all the width
    // is 0.
    const int width = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
    sprite_.widthBits = static_cast<std::uint16_t>(2 * width);
    sprite_.height = static_cast<std::uint16_t>(rows.size());
    const int rowBytes = sprite_.bytesPerRow();
    // The bytes start at zero because the pixels are ORed in one by one below.
    bytes_.assign(rows.size() * static_cast<std::size_t>(rowBytes), 0);
    int j = 0;
    for (const std::string_view row : rows) {
      for (int i = 0; i < width; ++i) {
        const int colour = row[static_cast<std::size_t>(i)] - '0';
        // Four two-bit pixels share a byte, the leftmost in the top bits: colour 3 at i = 5 goes
        // to byte 1 shifted left by 4, which is 0x30.
        bytes_[static_cast<std::size_t>(j * rowBytes + i / 4)] |=
            static_cast<std::uint8_t>(colour << (6 - 2 * (i % 4)));
      }
      ++j;
    }
    sprite_.rows = bytes_;
  }
  TestSprite(const TestSprite&) = delete;
  TestSprite& operator=(const TestSprite&) = delete;
  const machine::Sprite& sprite() const { return sprite_; }

 private:
  std::vector<std::uint8_t> bytes_;
  machine::Sprite sprite_;
};

}  // namespace testing_support
