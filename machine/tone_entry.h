// One entry of the speaker's tone timeline.
#pragma once

#include "machine/time.h"

namespace machine {

// One entry of the tone timeline as it starts: a frequency in hertz or 0 for a silence, its
// length in sound units, its start in program time (always a multiple of soundUnit).
struct ToneEntry {
  Time start = 0;
  int frequency = 0;
  int units = 0;
  bool foreground = false;
  friend bool operator==(const ToneEntry&, const ToneEntry&) = default;
};

}  // namespace machine
