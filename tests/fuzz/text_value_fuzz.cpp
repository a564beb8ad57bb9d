// Fuzzing textValue: any bytes as the text a number is read from.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkTextValue({data, size});
  return 0;
}
