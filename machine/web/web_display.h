// The page's canvas as the game's display: the picture handed to the page's script with the
// 4:3 area of the canvas it fills and the parts of it that changed since the last picture;
// the page scales it sharply (whole factor, then smooth).
#pragma once

#include <array>

#include "machine/backend.h"
#include "machine/screen.h"

namespace machine::web {

class WebDisplay : public Display {
 public:
  void present(const Screen& screen) override;

 private:
  Screen::Pixels shown_{};
  std::array<Rgb, 4> shownPalette_{};
  bool shownOnce_ = false;
};

}  // namespace machine::web
