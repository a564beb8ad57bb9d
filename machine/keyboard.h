// The keyboard's type-ahead buffer.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "machine/host.h"

namespace machine {

class Keyboard {
 public:
  static constexpr std::size_t capacity = 15;

  // `onBreak` silences the sound when the break key arrives.
  explicit Keyboard(std::function<void()> onBreak = {});

  // A key from the host; lost when the buffer already holds 15. The break key is not
  // queued: it calls onBreak at once and makes the next readKey return code 3.
  void press(Key key);
  // The oldest waiting key without waiting: empty, one character, or code 0 and the scan
  // code for a key without a character code.
  std::string readKey() {
    std::string text;
    readKey(text);
    return text;
  }
  // The same into a text kept from the last reading (the game's key of every tick).
  void readKey(std::string& text);
  std::size_t waiting() const { return count_; }

 private:
  std::function<void()> onBreak_;
  std::array<Key, capacity> keys_{};
  std::size_t first_ = 0, count_ = 0;
  bool breakPending_ = false;
};

}  // namespace machine
