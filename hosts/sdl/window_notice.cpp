/*
 * Turns a text into a mask of scaled font pixels and fits its box into the window. The scale is
 * fixed in the image, so the margin grows with it: in a window 720 high the scale is 2, a notice
 * 20 high, its margin 5 and its top 695.
 */
#include "hosts/sdl/window_notice.h"

#include <algorithm>

#include "machine/cp437.h"

namespace hosts::sdl {

NoticeImage noticeImage(std::string_view text, const machine::Font& font, int scale) {
  const std::string characters = machine::utf8ToCp437(text);
  if (characters.empty() || scale < 1) return {};
  // Counted after conversion, one byte a character: three characters at scale 2 give 52 × 20
  // pixels.
  const int columns = 8 * static_cast<int>(characters.size()) + 2;
  const int rows = 8 + 2;
  NoticeImage image{columns * scale, rows * scale, scale, {}};
  image.text.assign(static_cast<std::size_t>(image.width * image.height), false);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto& glyph = font[static_cast<unsigned char>(characters[i])];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The highest bit is the leftmost pixel.
        if ((glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) == 0) continue;
        const int left = (1 + 8 * static_cast<int>(i) + x) * scale, top = (1 + y) * scale;
        for (int dy = 0; dy < scale; ++dy) {
          const auto row = static_cast<std::size_t>((top + dy) * image.width + left);
          std::fill_n(image.text.begin() + static_cast<std::ptrdiff_t>(row), scale, true);
        }
      }
    }
  }
  return image;
}

int noticeScale(int windowHeight) {
  // Whole division: 599 gives 1, 600 gives 2.
  return std::clamp(windowHeight / 300, 1, 4);
}

Rectangle noticePlace(const NoticeImage& notice, int width, int height) {
  const int margin = notice.height / 4;
  const int x = std::min(margin, width), y = std::max(0, height - margin - notice.height);
  return {x, y, std::max(0, std::min(notice.width, width - x)),
          std::max(0, std::min(notice.height, height - y))};
}

}  // namespace hosts::sdl
