// The 8 × 8 glyphs of code page 437.
#pragma once

#include "machine/text_grid.h"

namespace assets {

// All 256 glyphs; codes 0 and 32 are blank.
const machine::Font& cp437Font();

}  // namespace assets
