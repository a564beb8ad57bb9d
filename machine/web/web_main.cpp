// The game in the web page: one run of the program over the page's clock, canvas and
// speaker, with the records file kept in the page's storage.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "machine/wall_clock.h"
#include "machine/web/page.h"
#include "machine/web/web_audio.h"
#include "machine/web/web_clock.h"

namespace {

namespace fs = std::filesystem;
namespace web = machine::web;

// The game's directory in the page's memory, and the records file shipped with the game.
const fs::path gameDirectory = "/play";
const fs::path shippedRecords = "/shipped/durlo.rec";
const fs::path recordingFile = "/play/session.keys";

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Keys on their way to the keyboard, written to the recording first when there is one.
class Keys : public machine::InputSink {
 public:
  Keys(machine::Machine& m, std::optional<machine::KeyRecorder>& recorder)
      : m_(m), recorder_(recorder) {}
  void keyPressed(machine::Key key) override {
    if (recorder_) recorder_->key(m_.now(), key);
    m_.keyPressed(key);
  }

 private:
  machine::Machine& m_;
  std::optional<machine::KeyRecorder>& recorder_;
};

machine::Machine* running = nullptr;

}  // namespace

// The last line of the recording if the session ended now (for the page's download).
extern "C" EMSCRIPTEN_KEEPALIVE const char* durlo_close_line() {
  static std::string line;
  line = machine::closeLine(running ? running->now() : 0) + "\n";
  return line.c_str();
}

int main() {
  const machine::LocalTime now = machine::readWallClock();
  machine::KeyScript script;
  if (const std::optional<std::string> text = web::page::scriptText()) {
    try {
      script = machine::parseKeyScript(*text);
    } catch (const machine::KeyScriptError& e) {
      std::fprintf(stderr, "durlo: key script line %d: %s\n", e.line(), e.what());
      web::page::programEnded(2);
      return 2;
    }
  }
  const bool scripted = web::page::scriptText().has_value();

  fs::create_directories(gameDirectory);
  const std::optional<std::vector<std::uint8_t>> stored = web::page::storedRecords();
  const std::vector<std::uint8_t> loaded = stored ? *stored : fileBytes(shippedRecords);
  writeFile(gameDirectory / "durlo.rec", loaded);

  // With a key script the clock runs from the script's start, as in a headless run of it.
  std::optional<machine::LocalTime> virtualStart;
  if (scripted) virtualStart = script.recordedStart.value_or(now);
  web::WebClock clock(now, virtualStart);
  web::WebAudio audio(clock);
  std::optional<machine::KeyRecorder> recorder;
  if (web::page::recording()) recorder.emplace(recordingFile, virtualStart.value_or(now));
  int status = 0;
  {
    machine::Machine m(clock, gameDirectory);
    running = &m;
    m.tones.addSink(&audio);
    Keys keys(m, recorder);
    clock.attach(m.screen, keys);
    machine::scheduleScript(
        script,
        [&](machine::Time at, std::function<void()> action) {
          clock.schedule(at, std::move(action));
        },
        keys, [&](const std::string& name) { web::page::shot(name, m.screen.pixels().data()); },
        false);
    status = app::runProgram(m);
    if (recorder) recorder->close(m.now());
    running = nullptr;
  }
  const std::vector<std::uint8_t> records = fileBytes(gameDirectory / "durlo.rec");
  if (records != loaded || !stored) web::page::storeRecords(records);
  web::page::programEnded(status);
  return status;
}
