#include "hosts/window_module.h"

#include <dlfcn.h>

#include <optional>
#include <vector>

#include "hosts/player_records.h"

namespace hosts {

WindowRun loadWindowHost(const std::filesystem::path& installed, std::string& problem) {
  // The program's own folder, never the current one nor a search path.
  const std::optional<std::filesystem::path> program = runningProgram();
  if (!program) {
    problem = "the system does not say where the program is";
    return nullptr;
  }
  const std::filesystem::path folder = program->parent_path();
  const std::vector<std::filesystem::path> candidates{(folder / installed).lexically_normal(),
                                                      folder / installed.filename()};
  problem.clear();
  for (const std::filesystem::path& path : candidates) {
    // Lazily: SDL's fifty-odd libraries bind a call when it is first made, as for any program
    // linked to SDL; the module's own calls into the program are bound now (it is linked so).
    if (void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
      // Kept loaded to the end of the process: SDL's own clean-up runs at its exit.
      if (void* entry = dlsym(module, windowRunName)) return reinterpret_cast<WindowRun>(entry);
      problem += (problem.empty() ? "" : "; ") + path.string() + " has no window entry";
      continue;
    }
    const char* reason = dlerror();
    problem += (problem.empty() ? "" : "; ") + std::string(reason ? reason : path.c_str());
  }
  return nullptr;
}

}  // namespace hosts
