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
void Keyboard::readKey(std::string& text) {
  if (breakPending_) {
    breakPending_ = false;
    text.assign(1, static_cast<char>(breakKey.code));
    return;
  }
  if (count_ == 0) {
    text.clear();
    return;
  }
  const Key key = keys_[first_];
  first_ = (first_ + 1) % capacity;
  --count_;
  if (key.code == 0) {
    text.assign({'\0', static_cast<char>(key.scan)});
  } else {
    text.assign(1, static_cast<char>(key.code));
  }
}

}  // namespace machine
