// Fuzzing the key-script reader: any bytes as a script.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkKeyScript({data, size});
  return 0;
}
