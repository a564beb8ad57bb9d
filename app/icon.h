// The game's icon: a snake of the game's own sprites coiled round a food item, in the
// colours of the screen. The window shows it and the installed desktop entry uses it.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

inline constexpr int iconPixels = 32;  // at scale 1

// The icon at `scale` × 32 pixels square, three bytes (red, green, blue) a pixel.
std::vector<std::uint8_t> iconRgb(int scale);

}  // namespace app
