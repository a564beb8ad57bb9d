// The 320 × 200 four-colour graphics screen: an array of colour numbers 0..3, which is also
// the game's only occupancy map.
#pragma once

#include <array>
#include <cstdint>

#include "machine/sprite.h"

namespace machine {

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Palette 0 of the Color Graphics Adapter at low intensity, background black.
inline constexpr std::array<Rgb, 4> cgaPalette0{
    {{0, 0, 0}, {0, 170, 0}, {170, 0, 0}, {170, 85, 0}}};

class Screen {
 public:
  static constexpr int width = 320;
  static constexpr int height = 200;
  using Pixels = std::array<std::uint8_t, width * height>;
  // The 8 × 8 colour numbers of one character cell of the text grid, row by row.
  using CharacterCell = std::array<std::uint8_t, 64>;

  Screen();

  // Every pixel colour 0.
  void clear();
  // Colour of (x, y), or −1 for a point off the screen.
  int pixelColour(int x, int y) const;
  // Sets one pixel; points off the screen are ignored.
  void setPixel(int x, int y, int colour);

  // Straight line, both ends included; its end becomes the current point.
  void drawLine(int x1, int y1, int x2, int y2, int colour);
  // Straight line from the current point to (x2, y2).
  void drawLineTo(int x2, int y2, int colour);
  void drawBox(int x1, int y1, int x2, int y2, int colour);
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  // Closed outline; `aspect` (vertical / horizontal radius) is used to the nearest 1/256.
  void drawEllipse(int centreX, int centreY, int radius, int colour, double aspect);
  // Combines the sprite with the screen at top-left (x, y). A sprite reaching beyond the
  // right or bottom edge fails with error 5 and draws nothing; so does one placed at a
  // negative position or whose rows hold fewer bytes than its size needs.
  void putSprite(int x, int y, const Sprite& sprite, SpriteAction action);
  // Replaces the 64 pixels of the 8 × 8 block whose top-left pixel is (x, y) with `cell`,
  // a pixel row at a time. A block reaching off the screen fails with error 5 and draws nothing.
  void putCharacterCell(int x, int y, const CharacterCell& cell);
  // Moves pixel rows [firstY, lastY] up by `by` rows and clears the `by` rows freed at the
  // bottom of that band (the text grid's scrolling).
  void scrollUp(int firstY, int lastY, int by);

  // The display switch: while off, the host shows black; drawing goes on.
  void setDisplayEnabled(bool on);
  bool displayEnabled() const { return displayEnabled_; }
  // Background colour and palette selection; the game uses (0, 0) only.
  void setPalette(int background, int palette);
  const std::array<Rgb, 4>& palette() const { return palette_; }

  const Pixels& pixels() const { return pixels_; }
  // Counts every change of the picture, of the display switch or of the palette, so that a
  // host knows when to present again; drawing what is already there changes nothing.
  std::uint64_t generation() const { return generation_; }
  // The same for the pixels of one band of eight pixel rows (0..24, the cells of a text
  // row), so that what was printed there is known to be still there.
  std::uint32_t bandChanges(int band) const { return bandChanges_[static_cast<std::size_t>(band)]; }
  static constexpr int bands = height / 8;

 private:
  // The display switch or the palette changed.
  void touch() { ++generation_; }
  // Pixels of rows firstY..lastY changed.
  void touch(int firstY, int lastY) {
    ++generation_;
    const auto first = static_cast<std::size_t>(firstY) / 8;
    const auto last = static_cast<std::size_t>(lastY) / 8;
    ++bandChanges_[first];
    for (auto band = first + 1; band <= last; ++band) ++bandChanges_[band];
  }
  // Runs of one row or one column, both ends included, clipped to the screen.
  void setRun(int y, int xa, int xb, int colour);
  void setColumn(int x, int ya, int yb, int colour);
  Pixels pixels_{};
  std::array<Rgb, 4> palette_ = cgaPalette0;
  bool displayEnabled_ = true;
  int lastX_ = 0, lastY_ = 0;
  std::uint64_t generation_ = 0;
  std::array<std::uint32_t, bands> bandChanges_{};
};

}  // namespace machine
