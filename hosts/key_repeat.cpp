#include "hosts/key_repeat.h"

#include "key_scripts/script_time.h"

namespace hosts {

// The key pressed last is the one that repeats, from half a second on.
void KeyRepeat::press(int id, machine::Time at, std::span<const machine::Key> keys,
                      bool awaitsText) {
  held_ = Held{
      id, {keys.begin(), keys.end()}, awaitsText, key_scripts::scriptMilliseconds(at) + delayMs};
}

// The held key's character, come with the text input after its press.
void KeyRepeat::typed(std::span<const machine::Key> keys) {
  if (!held_ || !held_->awaitsText) return;
  held_->keys.assign(keys.begin(), keys.end());
  held_->awaitsText = false;
}

// A key let go: the repeat stops if it was the held one.
void KeyRepeat::release(int id) {
  if (held_ && held_->id == id) held_.reset();
}

// The repeats of the held key up to `until`.
void KeyRepeat::repeatUpTo(machine::Time until,
                           const std::function<void(machine::Time, machine::Key)>& deliver) {
  if (!held_) return;
  for (; machine::fromMilliseconds(held_->nextMs) <= until; held_->nextMs += periodMs) {
    for (const machine::Key& key : held_->keys)
      deliver(machine::fromMilliseconds(held_->nextMs), key);
  }
}

std::optional<machine::Time> KeyRepeat::nextRepeat() const {
  if (!held_) return std::nullopt;
  return machine::fromMilliseconds(held_->nextMs);
}

}  // namespace hosts
