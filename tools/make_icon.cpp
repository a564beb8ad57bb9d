// Draws the game's icon, a snake of its own sprites, as a PNG for the desktop entry:
//
//     durlo_make_icon FILE SCALE      (FILE of SCALE × 32 pixels square)
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/icon.h"
#include "hosts/png/picture_file.h"

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "usage: durlo_make_icon FILE SCALE (1 to 16)\n");
    return 2;
  }
  try {
    const int size = app::iconPixels * scale;
    hosts::png::writeRgbPng(argv[1], size, size, app::iconRgb(scale));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo_make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
