#include "hosts/window_module.h"

#include <dlfcn.h>

#include <system_error>
#include <vector>

namespace hosts {

WindowRun loadWindowHost(const std::filesystem::path& installed, std::string& problem) {
  std::error_code error;
  // The program's own folder, never the current one nor a search path.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    problem = "cannot find the program's folder: " + error.message();
    return nullptr;
  }
  const std::filesystem::path folder = program.parent_path();
  const std::vector<std::filesystem::path> candidates{(folder / installed).lexically_normal(),
                                                      folder / installed.filename()};
  problem.clear();
  for (const std::filesystem::path& path : candidates) {
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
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
