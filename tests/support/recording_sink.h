// An audio sink that keeps everything the tone queue tells it, for tests to look at.
#pragma once

#include <vector>

#include "machine/host.h"

namespace testing_support {

struct RecordingSink : machine::AudioSink {
  void schedule(const machine::ToneEntry& entry) override { entries.push_back(entry); }
  void silenceFrom(machine::Time from) override { silences.push_back(from); }

  std::vector<machine::ToneEntry> entries;
  std::vector<machine::Time> silences;
};

}  // namespace testing_support
