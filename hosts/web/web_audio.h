// The speaker in the page: the tone timeline handed to the page's WebAudio square wave, at
// the real moments the timeline gives for its program times. It decides nothing: the tone
// queue's timing is the same with or without sound, and a page that cannot play is silent.
#pragma once

#include "hosts/real_timeline.h"
#include "machine/host.h"

namespace hosts::web {

class WebAudio : public machine::AudioSink {
 public:
  explicit WebAudio(const RealTimeline& timeline) : timeline_(timeline) {}
  void schedule(const machine::ToneEntry& entry) override;
  void silenceFrom(machine::Time from) override;

 private:
  double milliseconds(machine::Time t) const;
  const RealTimeline& timeline_;
};

}  // namespace hosts::web
