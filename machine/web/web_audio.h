// The speaker in the page: the tone timeline handed to the page's WebAudio square wave, at
// the real moments the timeline gives for its program times. It decides nothing: the tone
// queue's timing is the same with or without sound, and a page that cannot play is silent.
#pragma once

#include "machine/backend.h"
#include "machine/real_timeline.h"

namespace machine::web {

class WebAudio : public AudioSink {
 public:
  explicit WebAudio(const RealTimeline& timeline) : timeline_(timeline) {}
  void schedule(const ToneEntry& entry) override;
  void silenceFrom(Time from) override;

 private:
  double milliseconds(Time t) const;
  const RealTimeline& timeline_;
};

}  // namespace machine::web
