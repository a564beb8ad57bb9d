// A key as the PC keyboard hands it to the type-ahead buffer.
#pragma once

#include <cstdint>

namespace machine {

// A key as the PC keyboard gives it: character code (0 for keys without one) and scan code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr Key breakKey{3, 0};  // Ctrl+Break

}  // namespace machine
