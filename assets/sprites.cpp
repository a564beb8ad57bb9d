// The game's 29 sprites. Each picture is kept here as it looks, one text line per pixel row
// ('.' colour 0, '1' green, '2' red, '3' brown), and packed into its record while compiling.
#include "assets/sprites.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace assets {

namespace {

// Room for the largest record's rows: a big digit, 13 rows of 3 bytes, or of 16 spread.
constexpr std::size_t maxRowBytes = 39;
constexpr std::size_t maxSpreadBytes = 208;

// One sprite's record, packed from its picture.
struct PackedSprite {
  std::string_view grid;
  std::uint16_t widthBits = 0;
  std::uint16_t height = 0;
  std::array<std::uint8_t, maxRowBytes> rows{};
  std::array<std::uint8_t, maxSpreadBytes> spread{};

  // The record as the screen draws it, over this packed storage.
  constexpr machine::Sprite sprite() const {
    machine::Sprite s{widthBits, height, {}, {}};
    s.rows = std::span<const std::uint8_t>(
        rows.data(), static_cast<std::size_t>(height) * static_cast<std::size_t>(s.bytesPerRow()));
    s.spread = std::span<const std::uint8_t>(
        spread.data(),
        static_cast<std::size_t>(height) * static_cast<std::size_t>(s.spreadRowBytes()));
    const int lastPixels = s.width() - (s.spreadRowBytes() - 8);
    if (s.spreadRowBytes() <= 16 && lastPixels > 0) {
      // The first bytes in memory are the low ones of a little-endian word.
      const int unused = 8 * (8 - lastPixels);
      s.spreadLastMask = std::endian::native == std::endian::little ? ~std::uint64_t{0} >> unused
                                                                    : ~std::uint64_t{0} << unused;
    }
    return s;
  }
};

// What may stand between the rows of a picture in the source.
constexpr bool isRowSeparator(char c) {
  return c == ' ' || c == '\n';
}

// Packs a picture into its record: two bits a pixel, the leftmost pixel of each byte in its
// highest bits, every row starting on a new byte, unused low bits 0. A picture with rows of
// unequal length, an unknown character or too many bytes stops the build.
constexpr PackedSprite pack(std::string_view grid) {
  PackedSprite packed{grid};
  std::size_t width = 0;
  std::size_t row = 0;
  std::size_t at = 0;
  while (at < grid.size()) {
    if (isRowSeparator(grid[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < grid.size() && !isRowSeparator(grid[end])) ++end;
    const std::string_view line = grid.substr(at, end - at);
    if (row == 0) width = line.size();
    if (line.size() != width) throw "sprite rows of unequal length";
    const std::size_t bytesPerRow = (2 * width + 7) / 8;
    if ((row + 1) * bytesPerRow > maxRowBytes) throw "sprite too large";
    for (std::size_t i = 0; i < width; ++i) {
      const char c = line[i];
      if (c != '.' && (c < '1' || c > '3')) throw "unknown sprite colour";
      const int colour = c == '.' ? 0 : c - '0';
      packed.rows[row * bytesPerRow + i / 4] |=
          static_cast<std::uint8_t>(colour << (6 - 2 * (i % 4)));
    }
    ++row;
    at = end;
  }
  if (row == 0) throw "empty sprite";
  packed.widthBits = static_cast<std::uint16_t>(2 * width);
  packed.height = static_cast<std::uint16_t>(row);
  const machine::Sprite unspread = packed.sprite();
  const int rowBytes = unspread.spreadRowBytes();
  if (static_cast<std::size_t>(packed.height * rowBytes) > maxSpreadBytes) throw "sprite too large";
  for (int j = 0; j < packed.height; ++j) {
    for (int i = 0; i < unspread.width(); ++i) {
      packed.spread[static_cast<std::size_t>(j * rowBytes + i)] =
          static_cast<std::uint8_t>(unspread.colourAt(i, j));
    }
  }
  return packed;
}

// The snake: straight pieces, heads, tails and corners. A green outline along the sides, a
// brown stripe along the middle that meets the stripe of the neighbouring pieces, red beside
// the stripe in the heads.

constexpr PackedSprite bodyHorizontal = pack(R"(
    11111111
    ........
    33333333
    ........
    11111111
)");

constexpr PackedSprite bodyVertical = pack(R"(
    1..3..1
    1..3..1
    1..3..1
    1..3..1
    1..3..1
    1..3..1
)");

constexpr PackedSprite headUp = pack(R"(
    ....1....
    ...111...
    ..12321..
    ..12321..
    .1.333.1.
    1..333..1
    1..333..1
)");

constexpr PackedSprite headRight = pack(R"(
    111.....
    ...11...
    .332211.
    33333311
    .332211.
    ...11...
    111.....
)");

constexpr PackedSprite headLeft = pack(R"(
    .....111
    ...11...
    .112233.
    11333333
    .112233.
    ...11...
    .....111
)");

constexpr PackedSprite headDown = pack(R"(
    1..333..1
    1..333..1
    .1123211.
    ..12321..
    ...111...
    ....1....
)");

constexpr PackedSprite tailUp = pack(R"(
    1..3..1.
    .1.3.1..
    .1.3.1..
    ..131...
    ..131...
    ...1....
)");

constexpr PackedSprite tailRight = pack(R"(
    .....111
    ..111...
    11333333
    ..111...
    .....111
    ........
)");

constexpr PackedSprite tailLeft = pack(R"(
    111.....
    ...111..
    33333311
    ...111..
    111.....
    ........
)");

constexpr PackedSprite tailDown = pack(R"(
    ...1....
    ..131...
    ..131...
    .1.3.1..
    .1.3.1..
    1..3..1.
)");

constexpr PackedSprite cornerLeftDown = pack(R"(
    11111..
    .....1.
    3333.1.
    ..33..1
    1..3..1
    1..3..1
)");

constexpr PackedSprite cornerRightDown = pack(R"(
    ..111111
    .1......
    .1.33333
    1..33...
    1..3...1
    1..3..1.
)");

constexpr PackedSprite cornerUpLeft = pack(R"(
    1..3..1
    ..33..1
    3333.1.
    .....1.
    11111..
)");

constexpr PackedSprite cornerUpRight = pack(R"(
    1..3..11
    1..33...
    .1.33333
    .1......
    ..111111
)");

// The food item, the eraser of a cell, and the marks of the time gauge, the name field and
// the options menu.

constexpr PackedSprite food = pack(R"(
    .1.1.
    1.1.1
    .121.
    1.1.1
    .1.1.
)");

constexpr PackedSprite blankCell = pack(R"(
    ........
    ........
    ........
    ........
    ........
    ........
)");

constexpr PackedSprite smallMark = pack(R"(
    2.
    21
    2.
)");

constexpr PackedSprite nameCursor = pack(R"(
    2......2
    22222222
    .333333.
)");

constexpr PackedSprite menuArrow = pack(R"(
    ...2.....
    ...22....
    ...2.2...
    2222..2..
    2......2.
    2.......2
    2......22
    2222..22.
    2222.22..
    ...222...
    ...22....
    ...2.....
)");

// The big digits of the score and record fields: red, shaded green on the right.

constexpr PackedSprite digit0 = pack(R"(
    ..2222221..
    .222222221.
    2222..22221
    222....2221
    222....2221
    22......221
    22......221
    22......221
    222....2221
    222....2221
    2222..22221
    .222222221.
    ..2222221..
)");

constexpr PackedSprite digit1 = pack(R"(
    ....2221...
    ...22221...
    ..222221...
    .2222221...
    222.2221...
    22..2221...
    ....2221...
    ....2221...
    ....2221...
    ....2221...
    ....2221...
    22222222221
    22222222221
)");

constexpr PackedSprite digit2 = pack(R"(
    ..222221...
    .22222221..
    222...2221.
    22.....221.
    22.....221.
    ......2221.
    .....2221..
    ....2221...
    ...2221....
    ..2221.....
    .2221......
    22222222221
    22222222221
)");

constexpr PackedSprite digit3 = pack(R"(
    22222222221
    22222222221
    .....22221.
    ....22221..
    ...22221...
    ..22222221.
    .......2221
    ........221
    ........221
    22......221
    222....2221
    .222222221.
    ..2222221..
)");

constexpr PackedSprite digit4 = pack(R"(
    ......2221.
    .....22221.
    ....222221.
    ...2222221.
    ..222.2221.
    .222..2221.
    222...2221.
    22222222221
    22222222221
    ......2221.
    ......2221.
    ......2221.
    ......2221.
)");

constexpr PackedSprite digit5 = pack(R"(
    22222222221
    22222222221
    2221.......
    2221.......
    22222221...
    .222222221.
    ......22221
    .......2221
    .......2221
    .......2221
    222...22221
    2222222221.
    .22222221..
)");

constexpr PackedSprite digit6 = pack(R"(
    ..22222221.
    .222222221.
    .2221......
    2221.......
    2221.......
    222222221..
    2222222221.
    2222...2221
    222.....221
    222.....221
    2222...2221
    .222222221.
    ..2222221..
)");

constexpr PackedSprite digit7 = pack(R"(
    .2222222221
    .2222222221
    .......2221
    .......2221
    ......2221.
    ......2221.
    .....2221..
    .....2221..
    ....2221...
    ....2221...
    ....2221...
    ....2221...
    ....2221...
)");

constexpr PackedSprite digit8 = pack(R"(
    ..2222221..
    .222222221.
    2222..22221
    222....2221
    2222..22221
    .222222221.
    .222222221.
    2222..22221
    222....2221
    222....2221
    2222..22221
    .222222221.
    ..2222221..
)");

constexpr PackedSprite digit9 = pack(R"(
    ..2222221..
    .222222221.
    222...22221
    22.....2221
    22.....2221
    222...22221
    .2222222221
    ..222222221
    .......2221
    .......2221
    ......22221
    .222222221.
    .22222221..
)");

constexpr SpriteSet packedSet{
    bodyHorizontal.sprite(),
    bodyVertical.sprite(),
    headUp.sprite(),
    headRight.sprite(),
    headLeft.sprite(),
    headDown.sprite(),
    tailUp.sprite(),
    tailRight.sprite(),
    tailLeft.sprite(),
    tailDown.sprite(),
    cornerLeftDown.sprite(),
    cornerRightDown.sprite(),
    cornerUpLeft.sprite(),
    cornerUpRight.sprite(),
    food.sprite(),
    blankCell.sprite(),
    smallMark.sprite(),
    nameCursor.sprite(),
    menuArrow.sprite(),
    {digit0.sprite(), digit1.sprite(), digit2.sprite(), digit3.sprite(), digit4.sprite(),
     digit5.sprite(), digit6.sprite(), digit7.sprite(), digit8.sprite(), digit9.sprite()},
};

// A sprite of the set with its name and picture.
constexpr SpritePicture picture(std::string_view name, const PackedSprite& packed,
                                const machine::Sprite& sprite) {
  return {name, packed.grid, &sprite};
}

constexpr std::array<SpritePicture, 29> pictures{
    picture("bodyHorizontal", bodyHorizontal, packedSet.bodyHorizontal),
    picture("bodyVertical", bodyVertical, packedSet.bodyVertical),
    picture("headUp", headUp, packedSet.headUp),
    picture("headRight", headRight, packedSet.headRight),
    picture("headLeft", headLeft, packedSet.headLeft),
    picture("headDown", headDown, packedSet.headDown),
    picture("tailUp", tailUp, packedSet.tailUp),
    picture("tailRight", tailRight, packedSet.tailRight),
    picture("tailLeft", tailLeft, packedSet.tailLeft),
    picture("tailDown", tailDown, packedSet.tailDown),
    picture("cornerLeftDown", cornerLeftDown, packedSet.cornerLeftDown),
    picture("cornerRightDown", cornerRightDown, packedSet.cornerRightDown),
    picture("cornerUpLeft", cornerUpLeft, packedSet.cornerUpLeft),
    picture("cornerUpRight", cornerUpRight, packedSet.cornerUpRight),
    picture("food", food, packedSet.food),
    picture("blankCell", blankCell, packedSet.blankCell),
    picture("smallMark", smallMark, packedSet.smallMark),
    picture("nameCursor", nameCursor, packedSet.nameCursor),
    picture("menuArrow", menuArrow, packedSet.menuArrow),
    picture("digit0", digit0, packedSet.digits[0]),
    picture("digit1", digit1, packedSet.digits[1]),
    picture("digit2", digit2, packedSet.digits[2]),
    picture("digit3", digit3, packedSet.digits[3]),
    picture("digit4", digit4, packedSet.digits[4]),
    picture("digit5", digit5, packedSet.digits[5]),
    picture("digit6", digit6, packedSet.digits[6]),
    picture("digit7", digit7, packedSet.digits[7]),
    picture("digit8", digit8, packedSet.digits[8]),
    picture("digit9", digit9, packedSet.digits[9]),
};

}  // namespace

// The set, packed while compiling.
const SpriteSet& spriteSet() {
  return packedSet;
}

// The set's sprites by name, with the pictures they were packed from.
std::span<const SpritePicture> spritePictures() {
  return pictures;
}

}  // namespace assets
