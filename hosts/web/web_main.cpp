// The game in the web page: one session of the program over the page's clock, canvas and
// speaker, with the records file kept in the page's storage.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/session.h"
#include "hosts/real_timeline.h"
#include "hosts/virtual_clock.h"
#include "hosts/wall_clock.h"
#include "hosts/web/page.h"
#include "hosts/web/web_audio.h"
#include "hosts/web/web_clock.h"
#include "hosts/web/web_display.h"
#include "key_scripts/key_recorder.h"
#include "key_scripts/key_script.h"
#include "key_scripts/script_time.h"
#include "records/records_merge.h"

namespace {

namespace fs = std::filesystem;
namespace web = hosts::web;

// The game's directory in the page's memory, and the records file shipped with the game.
const fs::path gameDirectory = "/play";
const fs::path shippedRecords = "/shipped/durlo.rec";

// The files live in the page's memory: a small records file read or written whole.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    std::uint8_t block[512];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
      bytes.insert(bytes.end(), block, block + n);
    std::fclose(in);
  }
  return bytes;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

const machine::Clock* running = nullptr;

// The records `ours` go to the page's storage, merged with what is stored now (another tab of
// the same site may have saved a record of its own meanwhile): each option keeps the better
// line.
void keepRecords(const std::vector<std::uint8_t>& ours) {
  const std::optional<std::vector<std::uint8_t>> stored = web::page::storedRecords();
  if (!stored) {
    web::page::storeRecords(ours);
    return;
  }
  const std::optional<std::string> merged = records::mergedRecords(
      std::string(stored->begin(), stored->end()), std::string(ours.begin(), ours.end()));
  if (merged) web::page::storeRecords({merged->begin(), merged->end()});
}

// The session's files are in the page's memory: the recording is written in blocks, and
// flushed whenever the page reads it.
constexpr auto inBlocks = key_scripts::KeyRecorder::Flush::inBlocks;

}  // namespace

// The last line of the recording if the session ended now (for the page's download), once
// what the recording holds in its buffer is in its file.
extern "C" EMSCRIPTEN_KEEPALIVE const char* durlo_close_line() {
  std::fflush(nullptr);
  static std::string line;
  line = key_scripts::closeLine(running ? running->now() : 0) + "\n";
  return line.c_str();
}

// The records that a close would keep now go to the page's storage, so that a page the
// browser ends without a word (a phone's tab in the background) keeps a record already won.
extern "C" EMSCRIPTEN_KEEPALIVE void durlo_keep_records() {
  if (const std::optional<std::string> bytes = app::recordsToKeep())
    keepRecords({bytes->begin(), bytes->end()});
}

// Program time in milliseconds (for the page's tests, which wait for moments of the game).
extern "C" EMSCRIPTEN_KEEPALIVE double durlo_program_milliseconds() {
  return running ? static_cast<double>(key_scripts::scriptMilliseconds(running->now())) : -1;
}

int main() {
  const machine::LocalTime now = hosts::readWallClock();
  app::Options options;
  key_scripts::KeyScript script;
  const std::optional<std::string> scriptText = web::page::scriptText();
  if (scriptText) {
    // Refused as a file of its size would be; one whose events would not fit the page's
    // memory is refused too, rather than ending the page on an error nobody catches.
    const auto refuse = [](int line, const char* what) {
      std::fprintf(stderr, "durlo: key script line %d: %s\n", line, what);
      web::page::programEnded(2);
      return 2;
    };
    if (scriptText->size() > key_scripts::largestScriptBytes)
      return refuse(0, "larger than a key script can be (16 MiB)");
    try {
      script = key_scripts::parseKeyScript(*scriptText);
    } catch (const key_scripts::KeyScriptError& e) {
      return refuse(e.line(), e.what());
    } catch (const std::bad_alloc&) {
      return refuse(0, "more events than the page's memory holds");
    }
  }
  options.record = gameDirectory / "session.keys";
  if (web::page::soundLog()) options.soundLog = gameDirectory / "sound.log";

  // The records file: the stored one, or the shipped one on a first visit.
  fs::create_directories(gameDirectory);
  fs::current_path(gameDirectory);
  const std::optional<std::vector<std::uint8_t>> stored = web::page::storedRecords();
  const std::vector<std::uint8_t> loaded = stored ? *stored : fileBytes(shippedRecords);
  writeFile("durlo.rec", loaded);

  // With a key script the clock runs from the script's start, as in a headless run of it.
  std::optional<machine::LocalTime> virtualStart;
  if (scriptText) virtualStart = app::virtualStart(options, script, now);
  if (virtualStart && web::page::flatOut()) {
    hosts::VirtualClock flat(*virtualStart);
    const int status = app::runSession(
        {flat, nullptr, {}, true, [](const fs::path&, const machine::Screen&) {}, inBlocks},
        options, script);
    web::page::programEnded(status);
    return status;
  }
  web::WebDisplay display;
  hosts::RealTimeline timeline(web::page::nanoseconds());
  web::WebClock clock(display, timeline, now, virtualStart);
  web::WebAudio audio(timeline);
  running = &clock;

  // A shot is the picture on the canvas, kept by the page with its program time.
  const auto keepShot = [&](const fs::path& name, const machine::Screen& screen) {
    display.present(screen);
    web::page::shot(name.string(), key_scripts::scriptMilliseconds(clock.now()));
  };
  const auto connect = [&](const machine::Screen& screen, machine::InputSink& inputs) {
    clock.attach(screen, inputs,
                 [&keepShot, &screen](const fs::path& name) { keepShot(name, screen); });
    timeline.restart(web::page::nanoseconds());
  };
  int status = 0;
  try {
    const auto ended = [&display](const machine::Screen& screen) { display.present(screen); };
    status = app::runSession({clock, &audio, connect, false, keepShot, inBlocks, ended}, options,
                             script);
  } catch (const app::CannotStart& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
    status = 2;
  } catch (const std::bad_alloc&) {
    // Only a key script's events come near the page's memory (its typed text, scheduled).
    std::fprintf(stderr, "durlo: key script line 0: more events than the page's memory holds\n");
    status = 2;
  }
  running = nullptr;

  const std::vector<std::uint8_t> records = fileBytes("durlo.rec");
  if (records != loaded || !stored) keepRecords(records);
  web::page::programEnded(status);
  return status;
}
