// The fuzz targets' committed corpora, with every input that once broke something, replayed
// through the same checks in the ordinary suite: a fault the fuzzer found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "support/test_support.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
  const char* name;  // its corpus folder
  void (*check)(fuzz::Bytes);
};

// GoogleTest finds this by argument-dependent lookup and prints the corpus name for a parameter
// instead of its raw bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryInputPassesItsCheck) {
  const fs::path folder = fs::path(DURLO_TESTS_DIR) / "fuzz" / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  // A directory iterator gives its entries in no specified order; sorting keeps the order of
  // failures the same from run to run.
  std::sort(inputs.begin(), inputs.end());
  // Without this an emptied folder would pass with no check run.
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    // The check gets only a view of these bytes, so the string has to live until it returns.
    const std::string bytes = testing_support::readFile(input);
    try {
      GetParam().check({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const fuzz::Broken& broken) {
      // Non-fatal, so the loop still tries the remaining inputs; an exception of another type
      // passes this handler and ends the test.
      ADD_FAILURE() << input.filename() << ": " << broken.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(FuzzTarget{"music_texts", fuzz::checkMusicTexts},
                                           FuzzTarget{"records_file", fuzz::checkRecordsFile},
                                           FuzzTarget{"key_script", fuzz::checkKeyScript},
                                           FuzzTarget{"text_value", fuzz::checkTextValue},
                                           FuzzTarget{"print_text", fuzz::checkPrintText}),
                         [](const ::testing::TestParamInfo<FuzzTarget>& param) {
                           // Ends the test's full name, as in
                           // Targets/FuzzCorpus.EveryInputPassesItsCheck/key_script.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace faults
