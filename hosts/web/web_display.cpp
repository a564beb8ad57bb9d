/*
 * Hands the picture to the page as palette numbers, a flat palette of twelve bytes and the
 * rectangles that changed. The changes come from comparing the screen with the copy of the last
 * picture, so the comparison runs before the copy, its palette and the first-time flag are brought
 * up to date.
 */
#include "hosts/web/web_display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/picture_area.h"
#include "hosts/web/page.h"
#include "hosts/web/picture_changes.h"

namespace hosts::web {

void WebDisplay::present(const machine::Screen& screen) {
  std::array<std::uint8_t, 12> palette{};
  for (std::size_t i = 0; i < 4; ++i) {
    palette[3 * i] = screen.palette()[i].red;
    palette[3 * i + 1] = screen.palette()[i].green;
    palette[3 * i + 2] = screen.palette()[i].blue;
  }
  // A new palette changes every pixel's colour.
  const std::vector<Rectangle> changed =
      shownOnce_ && screen.palette() == shownPalette_
          ? changedAreas(shown_, screen.pixels())
          : std::vector<Rectangle>{{0, 0, machine::Screen::width, machine::Screen::height}};
  // Only the changed parts differ from what was shown.
  for (const Rectangle& r : changed) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      // Pixels lie row after row: x 5 on row 2 is at 2 * width + 5.
      const std::size_t at = static_cast<std::size_t>(y * machine::Screen::width + r.x);
      std::copy_n(screen.pixels().begin() + at, r.width, shown_.begin() + at);
    }
  }
  shownPalette_ = screen.palette();
  shownOnce_ = true;
  const page::Size size = page::canvasSize();
  page::present(screen.pixels().data(), palette.data(), screen.displayEnabled(), size,
                pictureArea(size.width, size.height), changed);
}

}  // namespace hosts::web
