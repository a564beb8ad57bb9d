#include "hosts/web/web_display.h"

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
  shown_ = screen.pixels();
  shownPalette_ = screen.palette();
  shownOnce_ = true;
  const page::Size size = page::canvasSize();
  page::present(screen.pixels().data(), palette.data(), screen.displayEnabled(), size,
                pictureArea(size.width, size.height), changed);
}

}  // namespace hosts::web
