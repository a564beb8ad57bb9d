#include "machine/web/web_audio.h"

#include "machine/web/page.h"

namespace machine::web {

// The page's clock (milliseconds) at which program time `t` is heard.
double WebAudio::milliseconds(Time t) const {
  return static_cast<double>(timeline_.deadline(t)) * 1e-6;
}

void WebAudio::schedule(const ToneEntry& entry) {
  const Time end = entry.start + Time{entry.units} * soundUnit;
  page::tone(milliseconds(entry.start), milliseconds(end), entry.frequency);
}

void WebAudio::silenceFrom(Time from) {
  page::silenceFrom(milliseconds(from));
}

}  // namespace machine::web
