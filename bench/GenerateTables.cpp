// Writes large valid text tables for the benchmark:
//   datcodec-generate TABLE RECORDS FILE
//   datcodec-generate --list        (the tables it makes, one a line)
// TABLE is any table with a record count. The records come from the table's
// own description: its bundled sample (examples/TABLE.dat) is decoded by the
// table's own decode, its whole record lines become templates, and RECORDS
// lines are written from them in turn, each with the first number field of its
// line (the record's id) set to the line's number. The text is what the
// decoder writes (UTF-16LE with its mark), so encoding it and decoding the
// result gives the same text back.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/MemoryFolder.h"
#include "core/Numbers.h"
#include "core/TableRun.h"
#include "tables/Tables.h"

using namespace datcodec;

namespace {

class QuietReporter final : public ConversionReporter {
 public:
  void SetProgress(int) override {}
  void SetStatusText(TextView) override {}
  void ShowMessage(TextView) override {}
};

// A record line cut around the value of its first number field.
struct Template {
  Text before;
  Text after;
};

// The tab field `k` (from 1) of `line`: its offset, or npos.
size_t tabFieldStart(TextView line, int k) {
  size_t at = 0;
  for (int i = 1; i < k; ++i) {
    at = line.find(u'\t', at);
    if (at == TextView::npos) return at;
    ++at;
  }
  return at;
}

// The sample's whole record lines, cut around their id; empty when none is usable.
std::vector<Template> templates(const TableSpec& table, TextView text) {
  const LineLayout& layout = *table.line;
  int idField = 0;
  for (int k = 1; k <= layout.count() && idField == 0; ++k) {
    if (layout[k].kind == ValueKind::Integer) idField = k;
  }
  std::vector<Template> out;
  if (idField == 0) return out;
  const Text begin = Text(layout[1].key) + u'\t';
  const Text end = u'\t' + Text(layout[layout.count()].key);
  size_t at = 0;
  while (at < text.size()) {
    size_t next = text.find(u"\r\n", at);
    if (next == TextView::npos) next = text.size();
    const TextView line = text.substr(at, next - at);
    at = next + 2;
    if (!passesLineFilter(line) || !line.starts_with(begin) || !line.ends_with(end)) continue;
    size_t value = tabFieldStart(line, idField);
    if (value == TextView::npos) continue;
    value = line.find(u'=', value);
    if (value == TextView::npos) continue;
    ++value;
    while (value < line.size() && line[value] == u' ') ++value;
    size_t digits = value;
    if (digits < line.size() && line[digits] == u'-') ++digits;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    if (digits == value) continue;
    out.push_back({Text(line.substr(0, value)), Text(line.substr(digits)) + u"\r\n"});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const TableSpec& row : tableDispatch()) {
      if (row.present() && row.line != nullptr && row.layout.fixedRecordCount == 0) std::printf("%s\n", row.baseName);
    }
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: datcodec-generate TABLE RECORDS FILE | --list\n");
    return 2;
  }
  const TableSpec* table = findTable(std::string_view(argv[1]));
  char* numberEnd = nullptr;
  const long long records = std::strtoll(argv[2], &numberEnd, 10);
  if (table == nullptr || !table->present() || table->line == nullptr || table->layout.fixedRecordCount != 0) {
    std::fprintf(stderr, "datcodec-generate: %s is not a table with a record count\n", argv[1]);
    return 2;
  }
  if (*numberEnd != '\0' || records < 0 || records > INT32_MAX) {
    std::fprintf(stderr, "datcodec-generate: bad record count %s\n", argv[2]);
    return 2;
  }

  const std::string samplePath = std::string(DATCODEC_EXAMPLES_DIR) + "/" + table->datName();
  std::ifstream sample(samplePath, std::ios::binary);
  if (!sample) {
    std::fprintf(stderr, "datcodec-generate: cannot read %s\n", samplePath.c_str());
    return 1;
  }
  MemoryFolder folder;
  folder.put(table->datName(), MemoryFolder::Bytes(std::istreambuf_iterator<char>(sample), {}));
  const std::unique_ptr<CodePage> codePage = CodePage::open("windows-1252");
  QuietReporter quiet;
  if (!codePage || decodeTable(*table, folder, quiet, *codePage) != RunOutcome::Completed) {
    std::fprintf(stderr, "datcodec-generate: the sample %s does not decode\n", samplePath.c_str());
    return 1;
  }
  const MemoryFolder::Bytes& bytes = *folder.find(table->txtName());
  Text text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  const std::vector<Template> lines = templates(*table, text);
  if (lines.empty()) {
    std::fprintf(stderr, "datcodec-generate: the sample %s has no whole record line\n", samplePath.c_str());
    return 1;
  }

  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  std::fwrite("\xFF\xFE", 1, 2, out);
  Text line;
  std::string encoded;
  for (long long i = 0; i < records; ++i) {
    const Template& t = lines[static_cast<size_t>(i) % lines.size()];
    line = t.before;
    appendInt(line, static_cast<int32_t>(i + 1));
    line += t.after;
    encoded.resize(2 * line.size());
    for (size_t k = 0; k < line.size(); ++k) {
      encoded[2 * k] = static_cast<char>(line[k] & 0xFF);
      encoded[2 * k + 1] = static_cast<char>(line[k] >> 8);
    }
    std::fwrite(encoded.data(), 1, encoded.size(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
