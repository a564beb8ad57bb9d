#include "hosts/web/web_audio.h"

#include "hosts/web/page.h"

namespace hosts::web {

// The page's clock (milliseconds) at which program time `t` is heard.
double WebAudio::milliseconds(machine::Time t) const {
  return static_cast<double>(timeline_.deadline(t)) * 1e-6;
}

void WebAudio::schedule(const machine::ToneEntry& entry) {
  const machine::Time end = entry.start + machine::Time{entry.units} * machine::soundUnit;
  page::tone(milliseconds(entry.start), milliseconds(end), entry.frequency);
}

void WebAudio::silenceFrom(machine::Time from) {
  page::silenceFrom(milliseconds(from));
}

}  // namespace hosts::web
