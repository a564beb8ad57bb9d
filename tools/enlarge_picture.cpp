// Turns a 320 × 200 shot of the game into the picture a player sees on a 4:3 display,
// 1600 × 1200 with every pixel 5 wide and 6 tall (the README's pictures):
//
//     durlo_enlarge_picture SHOT.png OUT.png
#include <cstdio>
#include <exception>

#include "hosts/png/picture_file.h"

int main(int argc, char** argv) {
  namespace png = hosts::png;
  if (argc != 3) {
    std::fprintf(stderr, "usage: durlo_enlarge_picture SHOT.png OUT.png\n");
    return 2;
  }
  const auto pixels = png::readPng(argv[1], machine::cgaPalette0);
  if (!pixels) {
    std::fprintf(stderr, "durlo_enlarge_picture: %s is not a 320 x 200 shot of the game\n",
                 argv[1]);
    return 1;
  }
  try {
    png::writeRgbPng(argv[2], png::playerViewWidth, png::playerViewHeight,
                     png::playerViewRgb(*pixels, machine::cgaPalette0));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo_enlarge_picture: %s\n", e.what());
    return 1;
  }
  return 0;
}
