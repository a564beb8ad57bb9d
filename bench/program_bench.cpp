// The whole program headless: bench/whole_run.keys from the title to the quit entry, through a
// game of each option with its end, on the virtual clock, so that only the computing counts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/program.h"
#include "assets/font.h"
#include "hosts/virtual_clock.h"
#include "key_scripts/key_script.h"
#include "key_scripts/script_schedule.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

// A directory of its own holding the shipped records file, removed at the end.
class RecordsDirectory {
 public:
  RecordsDirectory() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("durlo-bench-" + std::to_string(seed()));
    fs::create_directories(path_);
    fs::copy_file(fs::path(DURLO_SOURCE_DIR) / "data" / "durlo.rec", path_ / "durlo.rec");
  }
  ~RecordsDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RecordsDirectory(const RecordsDirectory&) = delete;
  RecordsDirectory& operator=(const RecordsDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void wholeScriptedRun(benchmark::State& state) {
  const key_scripts::KeyScript script =
      key_scripts::readKeyScript(fs::path(DURLO_SOURCE_DIR) / "bench" / "whole_run.keys");
  // Far beyond the script's end: reached only if the quit entry never came.
  const machine::Time giveUp = script.lastEventTime() + 600 * machine::timerHz;
  machine::Time programTime = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RecordsDirectory dir;
    hosts::VirtualClock clock({1987, 3, 5, 13, 5, 7, 0});
    machine::Machine m(clock, assets::cp437Font(), dir.path());
    key_scripts::scheduleScript(
        script, clock, m, [](const std::string&) {}, false);
    clock.schedule(giveUp, [] { throw machine::CloseRequest(); });
    state.ResumeTiming();
    const int status = app::runProgram(m);
    programTime = clock.now();
    if (status != 0 || programTime >= giveUp)
      state.SkipWithError("the run did not end at the quit entry");
  }
  state.counters["program_s"] = machine::toSeconds(programTime);
}
BENCHMARK(wholeScriptedRun)->Unit(benchmark::kMillisecond);

}  // namespace
