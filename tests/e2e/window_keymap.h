// The keyboard map of a window test's own X server, given before the game starts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Puts each pair's second keysym (and its capital) on the key of its first (keysyms by their
// X names, as xdotool takes them), on the X server `display`. True once the server's map has
// them: xdotool then sends them as the keyboard's own keys. A keysym the map lacks, xdotool
// lends a spare key code only while it sends it, and a game that reads the key after it gave
// the code back finds no symbol on it.
bool mapKeys(const std::string& display,
             const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace e2e
