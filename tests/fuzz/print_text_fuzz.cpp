// Fuzzing the text grid: any bytes printed at cursor positions the input chooses.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkPrintText({data, size});
  return 0;
}
