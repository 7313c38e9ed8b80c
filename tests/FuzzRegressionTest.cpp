// The inputs kept beside the fuzz targets (hand-made edge files and every input
// a fuzz run found a fault with) replayed through the same property checks, and
// the sample tables held to the same round trip under each code page.
#include <algorithm>

#include "TestSupport.h"
#include "fuzz/Properties.h"

namespace datcodec::test {
namespace {

// One kept input: a file, and the fuzz target named by the folder it lies in.
struct KeptInput {
  fuzz::Target target;
  std::filesystem::path file;
};
// Lets gtest print a parameter as its path when a case fails.
void PrintTo(const KeptInput& input, std::ostream* os) { *os << input.file.string(); }

// Only subfolders whose names targetFromName accepts add inputs; other entries are skipped. A
// missing corpus or regressions folder adds nothing instead of throwing.
std::vector<KeptInput> keptInputs() {
  std::vector<KeptInput> inputs;
  for (const char* folder : {DATCODEC_FUZZ_INPUTS "/corpus", DATCODEC_FUZZ_INPUTS "/regressions"}) {
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator(folder, ec)) {
      fuzz::Target target{};
      if (!dir.is_directory() || !fuzz::targetFromName(dir.path().filename().string(), target)) continue;
      for (const auto& file : std::filesystem::directory_iterator(dir.path())) inputs.push_back({target, file.path()});
    }
  }
  // Directory order is unspecified, so inputs are sorted by path to keep case order and names the
  // same from run to run.
  std::sort(inputs.begin(), inputs.end(), [](const KeptInput& a, const KeptInput& b) { return a.file < b.file; });
  return inputs;
}

class KeptInputs : public ::testing::TestWithParam<KeptInput> {};

TEST_P(KeptInputs, HoldTheProperties) {
  const Bytes input = readFile(GetParam().file);
  EXPECT_EQ(fuzz::checkInput(GetParam().target, input.data(), input.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, KeptInputs, ::testing::ValuesIn(keptInputs()),
                         [](const ::testing::TestParamInfo<KeptInput>& info) {
                           // Builds the case name from the corpus or regressions folder, the
                           // target folder and the file name. For example, regressions/T/crash-1
                           // becomes "regressions_T_crash_1", since every character other than a
                           // letter or digit becomes "_".
                           std::string name = info.param.file.parent_path().parent_path().filename().string() + "_" +
                                              info.param.file.parent_path().filename().string() + "_" +
                                              info.param.file.filename().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(FuzzSamples, EverySampleTableReachesItsFixedPointUnderEachCodePage) {
  int samples = 0;
  for (const TableSpec& table : tableDispatch()) {
    const auto sample = std::filesystem::path(DATCODEC_EXAMPLES) / table.datName();
    if (!table.present() || !std::filesystem::exists(sample)) continue;
    ++samples;
    Bytes input = readFile(sample);
    // A leading byte is added for the sample. pickByte sets it so that pickTable chooses this
    // table under each picked code page, and the test checks that choice before running the Decode
    // properties.
    input.insert(input.begin(), 0);
    for (int page = 0; page < fuzz::kPickedCodePages; ++page) {
      input[0] = fuzz::pickByte(table.kind, page);
      SCOPED_TRACE(table.datName() + " under " + fuzz::pickTable(input[0]).codePage->name());
      EXPECT_EQ(fuzz::pickTable(input[0]).table, &table);
      EXPECT_EQ(fuzz::checkInput(fuzz::Target::Decode, input.data(), input.size()), "");
    }
  }
  // Fails the test if no sample was found, so an empty examples folder cannot pass unnoticed.
  EXPECT_GT(samples, 0);
}

}  // namespace
}  // namespace datcodec::test
