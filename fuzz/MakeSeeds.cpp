// Writes the seed inputs of the fuzz targets from the sample tables:
//   datcodec_fuzz_seeds EXAMPLES-FOLDER OUT-FOLDER
// For every table with a converter and a sample EXAMPLES/base.dat, OUT/decode
// gets the sample (under each code page), the sample with a hostile record count
// and the sample cut one byte short; OUT/encode gets its decoded text as UTF-16
// (under each code page) and as 8-bit text, OUT/text the same two texts. Every
// seed starts with the byte its target reads first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/DatFile.h"
#include "core/MemoryFolder.h"
#include "fuzz/Properties.h"
#include "tables/Tables.h"

namespace {

using namespace datcodec;
using Bytes = std::vector<uint8_t>;

struct Silent final : ConversionReporter {
  void SetProgress(int) override {}
  void SetStatusText(TextView) override {}
  void ShowMessage(TextView) override {}
};

Bytes readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeSeed(const std::filesystem::path& folder, const std::string& name, uint8_t first, const Bytes& body) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.put(static_cast<char>(first));
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

// The decoded text (UTF-16LE with its mark) as 8-bit text: units above 0xFF become "?".
Bytes eightBit(const Bytes& utf16) {
  Bytes out;
  for (size_t i = 2; i + 1 < utf16.size(); i += 2) {
    const unsigned unit = utf16[i] | utf16[i + 1] << 8;
    out.push_back(unit <= 0xFF ? static_cast<uint8_t>(unit) : '?');
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: datcodec_fuzz_seeds EXAMPLES-FOLDER OUT-FOLDER\n");
    return 2;
  }
  const std::filesystem::path examples = argv[1];
  const std::filesystem::path out = argv[2];
  const std::unique_ptr<CodePage> codePage = CodePage::open(CodePage::kDefaultName);
  MemoryFolder work;
  int tables = 0;
  for (const TableSpec& table : tableDispatch()) {
    const std::filesystem::path sample = examples / table.datName();
    std::error_code ec;
    if (!table.present() || !std::filesystem::exists(sample, ec)) continue;
    const uint8_t pick = fuzz::pickByte(table.kind);
    const std::string base = table.baseName;
    const Bytes dat = readBytes(sample);
    writeSeed(out / "decode", base, pick, dat);
    for (int page = 1; page < fuzz::kPickedCodePages; ++page) {
      writeSeed(out / "decode", base + "-codepage-" + std::to_string(page), fuzz::pickByte(table.kind, page), dat);
    }
    if (dat.size() > sizeof kPackageTrailer + 4) {
      Bytes cut = dat;
      cut.erase(cut.end() - sizeof kPackageTrailer - 1);
      writeSeed(out / "decode", base + "-cut", pick, cut);
      if (table.layout.fixedRecordCount == 0) {
        Bytes hostile = dat;
        hostile[0] = hostile[1] = hostile[2] = 0xFF;
        hostile[3] = 0x7F;
        writeSeed(out / "decode", base + "-hostile-count", pick, hostile);
      }
    }

    work.put(table.datName(), dat);
    Silent silent;
    if (decodeTable(table, work, silent, *codePage) != RunOutcome::Completed) {
      std::fprintf(stderr, "datcodec_fuzz_seeds: %s does not decode\n", sample.c_str());
      return 1;
    }
    const Bytes txt = *work.find(table.txtName());
    writeSeed(out / "encode", base, pick, txt);
    for (int page = 1; page < fuzz::kPickedCodePages; ++page) {
      writeSeed(out / "encode", base + "-codepage-" + std::to_string(page), fuzz::pickByte(table.kind, page), txt);
    }
    writeSeed(out / "encode", base + "-8bit", pick, eightBit(txt));
    writeSeed(out / "text", base, 0, txt);
    writeSeed(out / "text", base + "-8bit", 0, eightBit(txt));
    ++tables;
  }
  std::printf("seeds of %d tables in %s\n", tables, out.c_str());
  return tables > 0 ? 0 : 1;
}
