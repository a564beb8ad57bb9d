// Fuzzing the music player: any bytes as music texts on the virtual clock.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkMusicTexts({data, size});
  return 0;
}
