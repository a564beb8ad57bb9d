// The window host is a module of its own, loaded only when a window is asked for: a headless
// run, --help and --version never load SDL and the display libraries. The module runs on the
// program's own copy of the game, the session and the hosts' shared code, which the program
// exports to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "key_scripts/key_script.h"
#include "machine/local_time.h"

namespace hosts {

// The window host's entry: the run `options` ask for in a window, with the events of
// `script`; `now` is the wall clock as read at the start, `startedAt` the real moment the
// process's own code began (for the start-up figure). Returns the exit status; throws
// app::CannotStart.
using WindowRun = int (*)(const app::Options& options, const key_scripts::KeyScript& script,
                          const machine::LocalTime& now, std::int64_t startedAt);
// Its name in the module.
inline constexpr const char* windowRunName = "durlo_window_run";

// Loads the window host from `installed` (a path relative to the running program's folder,
// where it is installed) or, in a build tree, from beside the program, and gives its entry;
// nothing when neither loads, with `problem` saying where it looked and why it failed.
WindowRun loadWindowHost(const std::filesystem::path& installed, std::string& problem);

}  // namespace hosts
