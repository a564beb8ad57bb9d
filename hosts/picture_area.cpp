#include "hosts/picture_area.h"

namespace hosts {

// The largest 4:3 rectangle in the middle of the output.
Rectangle pictureArea(int width, int height) {
  Rectangle area{0, 0, width, height};
  if (width * 3 > height * 4) {
    area.width = height * 4 / 3;
    area.x = (width - area.width) / 2;
  } else {
    area.height = width * 3 / 4;
    area.y = (height - area.height) / 2;
  }
  return area;
}

}  // namespace hosts
