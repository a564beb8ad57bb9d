// Fuzzing the records file: any bytes as durlo.rec, loaded, saved and loaded again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkRecordsFile({data, size});
  return 0;
}
