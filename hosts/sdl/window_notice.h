// The short notices the window shows inside itself for a few seconds (the volume, the sound
// switch, a screenshot's name, a refused full screen): the text in the PC's own 8 × 8
// characters, brown on a black box over the bottom left corner of the window, where the
// black bars or the picture's bottom edge are. They are the window's, not the game's: never
// part of the screen, its shots, screenshots or recordings.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hosts/picture_area.h"
#include "machine/text_grid.h"

namespace hosts::sdl {

// A notice as pixels: width × height, rows from the top; true where the text is, false on
// its box.
struct NoticeImage {
  int width = 0, height = 0;
  int scale = 0;  // a font pixel is scale × scale of these
  std::vector<bool> text;
  bool empty() const { return width == 0; }
};

// The image of a UTF-8 text in `font`, each font pixel a block of scale × scale, with a
// margin of one font pixel all round.
NoticeImage noticeImage(std::string_view text, const machine::Font& font, int scale);

// The scale of the notices in a window of that height: about one text row in thirty.
int noticeScale(int windowHeight);

// Where a notice stands in a window of width × height: its bottom left corner, a little way
// from the edges, cut to the window.
Rectangle noticePlace(const NoticeImage& notice, int width, int height);

// The notice's colours, 0xRRGGBB: the text in the palette's brown, the box black.
inline constexpr std::uint32_t noticeText = 0xAA5500, noticeBox = 0x000000;

}  // namespace hosts::sdl
