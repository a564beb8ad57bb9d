#include "machine/keyboard.h"

#include <utility>

namespace machine {

Keyboard::Keyboard(std::function<void()> onBreak) : onBreak_(std::move(onBreak)) {}

// A key typed by the player: into the type-ahead buffer, or lost when it is full. Ctrl+Break
// jumps the queue: it silences the sound at once and is read before any waiting key.
void Keyboard::press(Key key) {
  if (key == breakKey) {
    breakPending_ = true;
    if (onBreak_) onBreak_();
    return;
  }
  if (count_ == capacity) return;
  keys_[(first_ + count_) % capacity] = key;
  ++count_;
}

// The game's poll of the keyboard: the oldest key as its one character, or code 0 and the scan
// code for a key without a character; the empty text when nothing waits.
std::string Keyboard::readKey() {
  if (breakPending_) {
    breakPending_ = false;
    return std::string(1, static_cast<char>(breakKey.code));
  }
  if (count_ == 0) return {};
  const Key key = keys_[first_];
  first_ = (first_ + 1) % capacity;
  --count_;
  if (key.code == 0) return std::string{'\0', static_cast<char>(key.scan)};
  return std::string(1, static_cast<char>(key.code));
}

}  // namespace machine
