// What the page offers the game's host: the calls into the page's own script (page.js),
// which owns the canvas, the audio context, the events and the storage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/picture_area.h"
#include "machine/pc_keyboard.h"

namespace hosts::web {

// One event the page took from the player (or from a test), in the order of arrival.
struct PageEvent {
  enum class Kind { none, keyDown, text, gamepadButton, leave, redraw, shot, keyUp };
  Kind kind = Kind::none;
  std::string code;  // key down and up: KeyboardEvent.code
  std::string text;  // key down: KeyboardEvent.key; text: the UTF-8 text; shot: its name
  unsigned modifiers = 0;
  int button = 0;
  bool repeat = false;  // key down: the browser's repeat of a held key
};

namespace page {

// Nanoseconds of the page's monotonic clock: performance.now() less the time the page was
// hidden, during which it stands still, so that the machine stands still with it.
std::int64_t nanoseconds();
// Sleeps through the browser's event loop for about `ns`, or until the page has an event.
void sleep(std::int64_t ns);
PageEvent takeEvent();

// The canvas's size in device pixels.
struct Size {
  int width = 0, height = 0;
};
Size canvasSize();
// The picture: 320 × 200 colour numbers, the palette's 4 RGB triples, the display switch,
// the canvas's size as `canvasSize` gave it for this picture, the 4:3 area of the canvas it
// fills, and the rectangles of the picture that changed since the last one (the page may
// draw more, when its canvas lost the picture).
void present(const std::uint8_t* pixels, const std::uint8_t* palette, bool enabled,
             const Size& canvas, const Rectangle& area, std::span<const Rectangle> changed);
// A shot: the picture the canvas shows now, kept by the page under `name` with the program
// time (in milliseconds) it was taken at.
void shot(const std::string& name, std::int64_t milliseconds);

// A tone from `startMs` to `endMs` of the page's clock (frequency 0: silence).
void tone(double startMs, double endMs, int frequency);
// Everything from `fromMs` on is silent.
void silenceFrom(double fromMs);

// A command of the host's own that a key gave, for the page to carry out: the volume and the
// sound switch (full screen and screenshots never come here: the browser grants them only
// within the key's own event, where the page's script takes them).
void hostCommand(machine::pc::HostCommand command);

// The records file kept in the page's storage, or nothing (first visit, or no storage).
std::optional<std::vector<std::uint8_t>> storedRecords();
void storeRecords(const std::vector<std::uint8_t>& bytes);

// The key script the page was asked to play (query parameter), and whether the session's
// sounds are written down (its keys always are, for the page's recording control).
std::optional<std::string> scriptText();
bool soundLog();
// Whether the key script is to be played flat out on the virtual clock, with no picture and no
// sound: how the benchmarks time the game's own work in the page.
bool flatOut();

// The program ended with `status` (0: the quit entry or the page left, 1: the error handler).
void programEnded(int status);

}  // namespace page
}  // namespace hosts::web
