#include "machine/key_repeat.h"

#include "machine/script_time.h"

namespace machine {

// The key pressed last is the one that repeats, from half a second on.
void KeyRepeat::press(int id, Time at, std::span<const Key> keys, bool awaitsText) {
  held_ = Held{id, {keys.begin(), keys.end()}, awaitsText, scriptMilliseconds(at) + delayMs};
}

// The held key's character, come with the text input after its press.
void KeyRepeat::typed(std::span<const Key> keys) {
  if (!held_ || !held_->awaitsText) return;
  held_->keys.assign(keys.begin(), keys.end());
  held_->awaitsText = false;
}

// A key let go: the repeat stops if it was the held one.
void KeyRepeat::release(int id) {
  if (held_ && held_->id == id) held_.reset();
}

// The repeats of the held key up to `until`.
void KeyRepeat::repeatUpTo(Time until, const std::function<void(Time, Key)>& deliver) {
  if (!held_) return;
  for (; fromMilliseconds(held_->nextMs) <= until; held_->nextMs += periodMs) {
    for (const Key& key : held_->keys) deliver(fromMilliseconds(held_->nextMs), key);
  }
}

std::optional<Time> KeyRepeat::nextRepeat() const {
  if (!held_) return std::nullopt;
  return fromMilliseconds(held_->nextMs);
}

}  // namespace machine
