// What the page offers the game's host: the calls into the page's own script (page.js),
// which owns the canvas, the audio context, the events and the storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace machine::web::page {

// Milliseconds of the page's monotonic clock (performance.now()).
double now();
// Sleeps through the browser's event loop for about `ms`, or until the page is left.
void sleep(double ms);

// One event the page took from the player, in the order of arrival.
struct Event {
  enum class Kind { none, keyDown, text, gamepadButton, leave };
  Kind kind = Kind::none;
  std::string code, key;  // key down: KeyboardEvent.code and .key; text: the UTF-8 text
  unsigned modifiers = 0;
  int button = 0;
};
Event takeEvent();

// The picture: 320 × 200 colour numbers, the palette's 4 RGB triples, the display switch.
void present(const std::uint8_t* pixels, const std::uint8_t* palette, bool enabled);

// A key script's shot: the picture as it stands, kept by the page under `name`.
void shot(const std::string& name, const std::uint8_t* pixels);

// A tone from `startMs` to `endMs` of the page's clock (frequency 0: silence).
void tone(double startMs, double endMs, int frequency);
// Everything from `fromMs` on is silent.
void silenceFrom(double fromMs);

// The records file kept in the page's storage, or nothing (first visit, or no storage).
std::optional<std::vector<std::uint8_t>> storedRecords();
void storeRecords(const std::vector<std::uint8_t>& bytes);

// The key script the page was asked to play (query parameter), and whether to record.
std::optional<std::string> scriptText();
bool recording();

// The program ended with `status` (0: the quit entry or the page left, 1: the error handler).
void programEnded(int status);

}  // namespace machine::web::page
