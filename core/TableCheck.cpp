#include "core/TableCheck.h"

#include <algorithm>
#include <vector>

#include "core/TableFrame.h"
#include "core/Tokens.h"

namespace datcodec {
namespace {

// The table's folder with a layer of scratch files over it: a file is read from
// the scratch files when it is there, else from the folder; whatever is written
// goes to a scratch file, which has no name on disk and goes with the process.
class ScratchLayer final : public Folder {
 public:
  explicit ScratchLayer(Folder& folder) : folder_(folder), scratch_(openScratchFolder()) {}

  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    std::unique_ptr<InputFile> file = scratch_->openInput(name);
    return file ? std::move(file) : folder_.openInput(name);
  }
  std::unique_ptr<OutputFile> createOutput(std::string_view name) override { return scratch_->createOutput(name); }
  std::vector<std::string> fileNames() override { return folder_.fileNames(); }
  Folder& scratch() { return *scratch_; }

 private:
  Folder& folder_;
  std::unique_ptr<Folder> scratch_;
};

// Per-record messages are not repeated while the two files are compared.
struct SilentReporter final : ConversionReporter {
  void SetProgress(int) override {}
  void SetStatusText(TextView) override {}
  void ShowMessage(TextView) override {}
};

// The first index at which two byte ranges of two files differ, or -1.
int64_t firstDifference(const InputFile& a, uint64_t aFrom, const InputFile& b, uint64_t bFrom, uint64_t length) {
  std::vector<unsigned char> x(1 << 16);
  std::vector<unsigned char> y(1 << 16);
  for (uint64_t done = 0; done < length;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(x.size(), length - done));
    a.readAt(aFrom + done, x.data(), n);
    b.readAt(bFrom + done, y.data(), n);
    for (size_t i = 0; i < n; ++i) {
      if (x[i] != y[i]) return static_cast<int64_t>(done + i);
    }
    done += n;
  }
  return -1;
}

// The key of the first tab field in which two lines differ, with both values.
std::string describeTextDifference(TextView original, TextView again) {
  TokenCursor a(original, kTabDelims);
  TokenCursor b(again, kTabDelims);
  while (!a.ended() && !b.ended()) {
    const TextView x = a.next();
    const TextView y = b.next();
    if (x != y) {
      const size_t eq = x.find(u'=');
      const std::string key = toUtf8(eq == TextView::npos ? x : x.substr(0, eq));
      return "field " + key + ": \"" + toUtf8(x) + "\" comes back as \"" + toUtf8(y) + "\"";
    }
  }
  return "the line comes back different";
}

// `record` counts from 1, as the messages of the runs do.
std::string where(int64_t record, uint64_t offset, uint64_t recordStart) {
  return "record " + std::to_string(record) + " (byte offset " + std::to_string(offset) + ", " +
         std::to_string(offset - recordStart) + " bytes into the record)";
}

// Walks both files record by record with the table's own decode step and
// describes the first record whose bytes differ.
std::string describeDifference(const TableSpec& table, const InputFile& original, const InputFile& again,
                               const CodePage& codePage) {
  const std::string name = table.datName();
  const int64_t at = firstDifference(original, 0, again, 0, std::min(original.size(), again.size()));
  if (at < 0) {
    return name + ": differs in length (" + std::to_string(original.size()) + " bytes, " +
           std::to_string(again.size()) + " after the round trip)";
  }
  const auto offset = static_cast<uint64_t>(at);
  if (hasRecordCount(table.layout) && offset < 4) return name + ": differs in the record count (byte offset " + std::to_string(offset) + ")";

  SilentReporter silent;
  RunContext context{silent, codePage};
  const auto stepsA = table.makeSteps(context);
  const auto stepsB = table.makeSteps(context);
  DatReader a = recordReader(original, codePage);
  DatReader b = recordReader(again, codePage);
  const int64_t count = readRecordCount(a, table.layout);
  readRecordCount(b, table.layout);
  Text lineA;
  Text lineB;
  for (int64_t i = 0; i < count; ++i) {
    const uint64_t startA = a.position();
    lineA.clear();
    lineB.clear();
    a.startRecord();
    b.startRecord();
    try {
      stepsA->decode(a, lineA);
      stepsB->decode(b, lineB);
    } catch (const FormatError&) {
      return name + ": differs from " + where(i + 1, std::max(offset, startA), startA);
    }
    if (offset < a.position()) {
      std::string report = name + ": differs at " + where(i + 1, offset, startA) + "\n  ";
      if (lineA != lineB) {
        report += describeTextDifference(lineA, lineB);
      } else if (table.uncarried != nullptr) {
        report += "a field the text does not carry: ";
        report += table.uncarried;
        report += " (written back as constants)";
      } else {
        report += "the text is the same but the bytes are not";
      }
      return report;
    }
  }
  return name + ": differs after the last record (byte offset " + std::to_string(offset) + ")" +
         (table.layout.zeroBytesBeforeTrailer > 0 ? ", in the data before the trailer" : "");
}

}  // namespace

CheckResult checkTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  CheckResult result;
  const std::unique_ptr<InputFile> original = folder.openInput(table.datName());
  if (!original) {
    reporter.ShowMessage(widen("Cannot open " + table.datName() + " file"));
    return result;
  }
  ScratchLayer scratch(folder);
  if (decodeTable(table, scratch, reporter, codePage) != RunOutcome::Completed) {
    result.report = table.datName() + ": the check ended while decoding";
    return result;
  }
  if (encodeTable(table, scratch, reporter, codePage) != RunOutcome::Completed) {
    result.report = table.datName() + ": the check ended while encoding the decoded text";
    return result;
  }
  const std::unique_ptr<InputFile> again = scratch.scratch().openInput(table.datName());
  result.ranToEnd = true;
  result.identical =
      original->size() == again->size() && firstDifference(*original, 0, *again, 0, original->size()) < 0;
  result.report = result.identical ? table.datName() + ": identical after decoding and encoding again"
                                   : describeDifference(table, *original, *again, codePage);
  return result;
}

CheckResult checkTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  return checkTable(table, *openDiskFolder(folder), reporter, codePage);
}

}  // namespace datcodec
