// Where the 320 × 200 picture goes on an output of any shape: the largest 4:3 area that fits,
// centred, with black bars on the sides that are left over.
#pragma once

namespace hosts {

// A rectangle of output pixels.
struct Rectangle {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// The 4:3 area of an output of width × height pixels, centred.
Rectangle pictureArea(int width, int height);

}  // namespace hosts
