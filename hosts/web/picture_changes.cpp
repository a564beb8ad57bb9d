/*
 * Compares two pictures cell by cell and turns the differences into rectangles to redraw. One pass
 * goes down the cell rows: changedCells marks a row's cells, and each run of marked cells either
 * extends a rectangle ending just above it or starts a new one. A finished list that is too long
 * is replaced by one enclosing rectangle.
 */
#include "hosts/web/picture_changes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace hosts::web {

namespace {

constexpr int cell = 8;
constexpr int columns = machine::Screen::width / cell;
constexpr int cellRows = machine::Screen::height / cell;

// The eight pixels of a cell's row from `at`, as one number to compare at once (the page's C
// library compares memory a byte at a time).
std::uint64_t cellRow(const std::uint8_t* at) {
  static_assert(cell == sizeof(std::uint64_t));
  std::uint64_t pixels;
  // memcpy needs no aligned address, and byte order does not matter because the numbers are only
  // compared for equality.
  std::memcpy(&pixels, at, sizeof pixels);
  return pixels;
}

// The cells of cell row `row` that hold a changed pixel.
std::array<bool, columns> changedCells(const machine::Screen::Pixels& before,
                                       const machine::Screen::Pixels& after, int row) {
  std::array<bool, columns> changed{};
  for (int y = row * cell; y < (row + 1) * cell; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * machine::Screen::width;
    for (int c = 0; c < columns; ++c) {
      const std::size_t at = start + static_cast<std::size_t>(c * cell);
      if (cellRow(before.data() + at) != cellRow(after.data() + at)) changed[c] = true;
    }
  }
  return changed;
}

}  // namespace

std::vector<Rectangle> changedAreas(const machine::Screen::Pixels& before,
                                    const machine::Screen::Pixels& after,
                                    std::size_t maxRectangles) {
  std::vector<Rectangle> areas;
  for (int row = 0; row < cellRows; ++row) {
    const std::array<bool, columns> changed = changedCells(before, after, row);
    const int y = row * cell;
    for (int c = 0; c < columns;) {
      if (!changed[c]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns && changed[c]) ++c;
      // `c` is now one past the run: cells 3 to 5 of row 2 give x 24, y 16, width 24, height 8.
      const Rectangle run{first * cell, y, (c - first) * cell, cell};
      const auto above = std::find_if(areas.begin(), areas.end(), [&](const Rectangle& r) {
        // The rectangle must end exactly at `y`, so one unchanged cell row between two runs keeps
        // them apart.
        return r.x == run.x && r.width == run.width && r.y + r.height == y;
      });
      if (above != areas.end()) {
        above->height += cell;
      } else {
        areas.push_back(run);
      }
    }
  }
  if (areas.size() <= maxRectangles) return areas;
  // The list cannot be empty here, as its size exceeds an unsigned limit.
  Rectangle around = areas.front();
  // The far edges are kept separately because moving x or y alone would shift them: (0, 0, 8, 8)
  // and (16, 16, 8, 8) give (0, 0, 24, 24).
  int right = around.x + around.width, bottom = around.y + around.height;
  for (const Rectangle& r : areas) {
    around.x = std::min(around.x, r.x);
    around.y = std::min(around.y, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return {{around.x, around.y, right - around.x, bottom - around.y}};
}

}  // namespace hosts::web
