// A held key repeats at the PC keyboard's own rate: half a second after it went down, then
// about 10.9 times a second, each repeat one more key for the type-ahead buffer, whatever
// the desktop's setting. As on the PC, only the key pressed last repeats, and it stops when
// it comes up or another key goes down.
//
// The repeats fall on whole milliseconds of program time after the press, so that a
// recording of them replays headless as the same keys at the same times.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "machine/host.h"

namespace hosts {

class KeyRepeat {
 public:
  static constexpr std::int64_t delayMs = 500;
  static constexpr std::int64_t periodMs = 92;  // 10.87 a second

  // Key `id` (the host's name for it) went down at program time `at`, giving `keys`; a key
  // whose character comes later (typed text) gives none yet, and `awaitsText` says so.
  void press(int id, machine::Time at, std::span<const machine::Key> keys, bool awaitsText);
  // The typed text that followed the press of the held key.
  void typed(std::span<const machine::Key> keys);
  // Key `id` came up; only the held key's release stops the repeat.
  void release(int id);
  // Hands `deliver` each repeat due from the last one handed up to `until`, in order.
  void repeatUpTo(machine::Time until,
                  const std::function<void(machine::Time, machine::Key)>& deliver);
  // The program time of the held key's next repeat; none while no key is held.
  std::optional<machine::Time> nextRepeat() const;

 private:
  struct Held {
    int id;
    std::vector<machine::Key> keys;
    bool awaitsText;
    std::int64_t nextMs;  // program time of the next repeat
  };
  std::optional<Held> held_;
};

}  // namespace hosts
