/*
 * Carries the host's calls across to the page's script and the answers back. Each EM_JS body is
 * JavaScript working on the program's own memory, and the functions in namespace page wrap those
 * bodies in C++ types. Times cross as doubles in milliseconds. An event's fields and the canvas
 * size come back in arrays the wrapper supplies, while the records and the script text come in a
 * malloc'd block that the wrapper copies and then frees. A null block means there is no value,
 * which differs from an empty one.
 */
#include "hosts/web/page.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

// The page's script keeps its side under Module.page (page.js).

// clang-format off
EM_JS(void, durlo_page_sleep, (double ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(ms, wakeUp); });
});
EM_JS(double, durlo_page_now, (), { return Module.page.now(); });
// Returns 0, the value of Kind::none, when no event waits, and then leaves the buffers unwritten.
// Addresses count bytes while HEAP32 counts 32-bit elements, hence the shift by 2. stringToUTF8
// writes at most `size` bytes, terminator included, so a longer text is cut.
EM_JS(int, durlo_page_take_event, (char* code, char* text, int size, int* numbers), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  stringToUTF8(e.code || "", code, size);
  stringToUTF8(e.text || "", text, size);
  HEAP32[numbers >> 2] = e.modifiers | 0;
  HEAP32[(numbers >> 2) + 1] = e.button | 0;
  HEAP32[(numbers >> 2) + 2] = e.repeat ? 1 : 0;
  return e.kind;
});
EM_JS(void, durlo_page_canvas_size, (int* size), {
  const s = Module.page.canvasSize();
  HEAP32[size >> 2] = s.width;
  HEAP32[(size >> 2) + 1] = s.height;
});
// subarray makes views of the program's memory, not copies, so a later write to the pixels shows
// through them. The lengths are 320 × 200 = 64000 pixels, 4 × 3 = 12 palette bytes and 4 ints for
// each changed rectangle.
EM_JS(void, durlo_page_present, (const std::uint8_t* pixels, const std::uint8_t* palette,
                                 int enabled, int x, int y, int width, int height,
                                 const int* changed, int count, int canvasWidth,
                                 int canvasHeight), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + 64000),
                      HEAPU8.subarray(palette, palette + 12), enabled != 0,
                      {x, y, width, height}, HEAP32.subarray(changed >> 2, (changed >> 2) + 4 * count),
                      {width: canvasWidth, height: canvasHeight});
});
EM_JS(void, durlo_page_shot, (const char* name, double milliseconds), {
  Module.page.shot(UTF8ToString(name), milliseconds);
});
EM_JS(void, durlo_page_tone, (double startMs, double endMs, int frequency), {
  Module.page.tone(startMs, endMs, frequency);
});
EM_JS(void, durlo_page_silence, (double fromMs), { Module.page.silenceFrom(fromMs); });
EM_JS(void, durlo_page_command, (const char* name), { Module.page.command(UTF8ToString(name)); });
EM_JS(std::uint8_t*, durlo_page_stored_records, (int* size), {
  const bytes = Module.page.storedRecords();
  if (!bytes) return 0;
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAP32[size >> 2] = bytes.length;
  return p;
});
// slice copies, unlike subarray, so the script's bytes outlive the caller's vector.
EM_JS(void, durlo_page_store_records, (const std::uint8_t* bytes, int size), {
  Module.page.storeRecords(HEAPU8.slice(bytes, bytes + size));
});
// The size counts UTF-8 bytes, not JavaScript's string length: "é" has length 1 but takes 2 bytes.
// The extra byte keeps the request above zero for an empty text, whose block must not look like no
// script.
EM_JS(char*, durlo_page_script_text, (int* size), {
  const s = Module.page.scriptText;
  if (s === null || s === undefined) return 0;
  const bytes = new TextEncoder().encode(s);
  const p = _malloc(bytes.length + 1);
  if (!p) return 0;
  HEAPU8.set(bytes, p);
  HEAP32[size >> 2] = bytes.length;
  return p;
});
EM_JS(int, durlo_page_flag, (const char* name), { return Module.page[UTF8ToString(name)] ? 1 : 0; });
EM_JS(void, durlo_page_program_ended, (int status), { Module.page.programEnded(status); });
// clang-format on

namespace hosts::web::page {

std::int64_t nanoseconds() {
  return std::llround(durlo_page_now() * 1e6);
}

// Asyncify suspends the program's stack here and resumes it when the script calls wakeUp, so the
// browser can run its events meanwhile. A negative wait becomes 0; 1,500,000 ns go over as 1.5.
void sleep(std::int64_t ns) {
  durlo_page_sleep(static_cast<double>(ns > 0 ? ns : 0) * 1e-6);
}

PageEvent takeEvent() {
  constexpr int size = 256;
  char code[size], text[size];
  int numbers[3] = {0, 0, 0};
  PageEvent e;
  // The script's number is cast as it stands, so its kinds must keep the order of PageEvent::Kind
  // (keyDown 1, text 2).
  e.kind = static_cast<PageEvent::Kind>(durlo_page_take_event(code, text, size, numbers));
  // Must come before the texts are read: without an event `code` and `text` are uninitialised.
  if (e.kind == PageEvent::Kind::none) return e;
  e.code = code;
  e.text = text;
  e.modifiers = static_cast<unsigned>(numbers[0]);
  e.button = numbers[1];
  e.repeat = numbers[2] != 0;
  return e;
}

Size canvasSize() {
  int size[2] = {0, 0};
  durlo_page_canvas_size(size);
  return {size[0], size[1]};
}

void present(const std::uint8_t* pixels, const std::uint8_t* palette, bool enabled,
             const Size& canvas, const Rectangle& area, std::span<const Rectangle> changed) {
  // The rectangles as x, y, width, height each, for the page's script.
  std::vector<int> numbers;
  numbers.reserve(4 * changed.size());
  for (const Rectangle& r : changed) numbers.insert(numbers.end(), {r.x, r.y, r.width, r.height});
  durlo_page_present(pixels, palette, enabled ? 1 : 0, area.x, area.y, area.width, area.height,
                     numbers.data(), static_cast<int>(changed.size()), canvas.width, canvas.height);
}

void shot(const std::string& name, std::int64_t milliseconds) {
  durlo_page_shot(name.c_str(), static_cast<double>(milliseconds));
}

void tone(double startMs, double endMs, int frequency) {
  durlo_page_tone(startMs, endMs, frequency);
}

void silenceFrom(double fromMs) {
  durlo_page_silence(fromMs);
}

// WebClock passes the command of each key down, so `none` is an ordinary input here and sends
// nothing.
void hostCommand(machine::pc::HostCommand command) {
  using C = machine::pc::HostCommand;
  // The page's script knows the commands by these names.
  switch (command) {
    case C::volumeUp:
      return durlo_page_command("volumeUp");
    case C::volumeDown:
      return durlo_page_command("volumeDown");
    case C::toggleMute:
      return durlo_page_command("toggleMute");
    case C::toggleFullscreen:  // the page's script acts on these in the key's own event
    case C::screenshot:
    case C::none:
      return;
  }
}

std::optional<std::vector<std::uint8_t>> storedRecords() {
  // The whole value, as long as the browser's storage let it be (a few megabytes at most).
  int size = 0;
  std::uint8_t* p = durlo_page_stored_records(&size);
  if (!p) return std::nullopt;
  std::vector<std::uint8_t> bytes(p, p + size);
  std::free(p);
  return bytes;
}

void storeRecords(const std::vector<std::uint8_t>& bytes) {
  durlo_page_store_records(bytes.data(), static_cast<int>(bytes.size()));
}

std::optional<std::string> scriptText() {
  // Every byte, a NUL included: the parser refuses that line as it does in a file.
  int size = 0;
  char* p = durlo_page_script_text(&size);
  if (!p) return std::nullopt;
  std::string s(p, static_cast<std::size_t>(size));
  std::free(p);
  return s;
}

bool soundLog() {
  return durlo_page_flag("soundLog") != 0;
}

bool flatOut() {
  return durlo_page_flag("flatOut") != 0;
}

void programEnded(int status) {
  durlo_page_program_ended(status);
}

}  // namespace hosts::web::page
