#include "machine/web/web_audio.h"

#include "machine/web/page.h"

namespace machine::web {

void WebAudio::schedule(const ToneEntry& entry) {
  const Time end = entry.start + Time{entry.units} * soundUnit;
  page::tone(clock_.deadline(entry.start), clock_.deadline(end), entry.frequency);
}

void WebAudio::silenceFrom(Time from) {
  page::silenceFrom(clock_.deadline(from));
}

}  // namespace machine::web
