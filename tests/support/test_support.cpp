#include "support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace testing_support {

OrdinaryUser::OrdinaryUser() {
  constexpr uid_t nobody = 65534;
  if (::geteuid() == 0 && ::seteuid(nobody) == 0) switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
  if (switched_ && ::seteuid(0) != 0) std::abort();
}

bool OrdinaryUser::ordinary() const {
  return ::geteuid() != 0;
}

TempDir::TempDir() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    std::ostringstream name;
    name << "durlo-test-" << std::hex << seed() << seed();
    path_ = base / name.str();
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path outputPath(const std::string& name) {
  const std::filesystem::path dir = DURLO_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
