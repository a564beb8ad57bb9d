#include "assets/font.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Glyph = std::array<std::uint8_t, 8>;

bool blank(const Glyph& glyph) {
  for (const auto row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

TEST(Cp437Font, OnlyTheSpacesAreBlank) {
  const auto& font = assets::cp437Font();
  for (int code = 0; code < 256; ++code) {
    const bool space = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(blank(font[static_cast<std::size_t>(code)]), space) << code;
  }
}

// A folded glyph (a double-line box piece drawn as a single one, a triangle as an arrow) or a
// misplaced one shows as two codes that look the same.
TEST(Cp437Font, NoTwoCharactersLookTheSame) {
  const auto& font = assets::cp437Font();
  std::map<Glyph, int> seen;
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    const auto [where, fresh] = seen.emplace(font[static_cast<std::size_t>(code)], code);
    EXPECT_TRUE(fresh) << code << " looks like " << where->second;
  }
}

TEST(Cp437Font, LeftmostPixelIsTheHighBit) {
  const auto& font = assets::cp437Font();
  for (const auto row : font[221]) EXPECT_EQ(row, 0xF0);  // ▌ left half block
  for (const auto row : font[222]) EXPECT_EQ(row, 0x0F);  // ▐ right half block
  EXPECT_EQ(font[179][0], 0x18);                          // │ in the middle of the cell
}

}  // namespace
