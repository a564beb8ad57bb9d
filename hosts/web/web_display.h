// The page's canvas as the game's display: the picture handed to the page's script with the
// 4:3 area of the canvas it fills and the parts of it that changed since the last picture;
// the page scales it sharply (whole factor, then smooth).
#pragma once

#include <array>

#include "machine/host.h"
#include "machine/screen.h"

namespace hosts::web {

class WebDisplay : public machine::Display {
 public:
  void present(const machine::Screen& screen) override;

 private:
  machine::Screen::Pixels shown_{};
  std::array<machine::Rgb, 4> shownPalette_{};
  bool shownOnce_ = false;
};

}  // namespace hosts::web
