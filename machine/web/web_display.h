// The page's canvas as the game's display: the picture handed to the page's script with the
// 4:3 area of the canvas it fills; the page scales it sharply (whole factor, then smooth).
#pragma once

#include "machine/backend.h"

namespace machine::web {

class WebDisplay : public Display {
 public:
  void present(const Screen& screen) override;
};

}  // namespace machine::web
