#include "core/TableRun.h"

#include <string>

#include "core/Errors.h"
#include "core/TableFrame.h"
#include "core/Tokens.h"
#include "core/UnicodeTextFile.h"

namespace datcodec {
namespace {

Text openMessage(const std::string& file) { return widen("Cannot open " + file + " file"); }
Text formatMessage(const TableSpec& table) { return widen(table.datName() + " file format error"); }
const char16_t* const kCreateMessage = u"Can't create file";

}  // namespace

const char16_t* const kUtf8WithoutMark =
    u"it has no byte order mark, so it is read as 8-bit text, but it is UTF-8 with characters beyond ASCII, which "
    u"come out wrong that way; save it as UTF-16 (Unicode), or as UTF-8 with a byte order mark";

namespace {

// What the table's steps speak to: their messages are given the place of the
// record or line being converted; everything else goes through unchanged.
class PlacingReporter final : public ConversionReporter {
 public:
  PlacingReporter(ConversionReporter& reporter, std::string_view file, RecordPlace::Unit unit)
      : reporter_(reporter), place_{file, unit, 0} {}

  void at(uint64_t number) { place_.number = number; }

  void SetProgress(int percent) override { reporter_.SetProgress(percent); }
  void SetStatusText(TextView text) override { reporter_.SetStatusText(text); }
  void ShowMessage(TextView text) override { reporter_.ShowRecordMessage(place_, text); }
  void ShowError(TextView text) override { reporter_.ShowError(text); }
  void ShowRecordMessage(const RecordPlace& place, TextView text) override { reporter_.ShowRecordMessage(place, text); }
  void ShowWarning(std::string_view file, TextView text) override { reporter_.ShowWarning(file, text); }

 private:
  ConversionReporter& reporter_;
  RecordPlace place_;
};

void finish(ConversionReporter& reporter) {
  reporter.SetProgress(0);
  reporter.SetStatusText(u"Completed");
}

}  // namespace

bool passesLineFilter(TextView line) { return line.size() >= 10 && !line.starts_with(u"//"); }

RunOutcome decodeTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter, const CodePage& codePage) {
  const std::unique_ptr<InputFile> dat = folder.openInput(table.datName());
  if (!dat) {
    reporter.ShowMessage(openMessage(table.datName()));
    return RunOutcome::Ended;
  }
  try {
    if (!endsWithTrailer(*dat)) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    UnicodeTextWriter txt;
    if (!txt.create(folder, table.txtName())) {
      reporter.ShowMessage(kCreateMessage);
      return RunOutcome::Ended;
    }
    if (dat->size() < kSmallestTable) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    reporter.SetStatusText(u"Decoding...");
    const std::string datName = table.datName();
    PlacingReporter placing(reporter, datName, RecordPlace::Unit::Record);
    RunContext context{placing, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatReader in = recordReader(*dat, codePage);
    Text line;
    try {
      const int64_t count = readRecordCount(in, table.layout);
      for (int64_t i = 0; i < count; ++i) {
        reporter.SetProgress(static_cast<int>(i * 100 / count));
        line.clear();
        placing.at(static_cast<uint64_t>(i) + 1);
        steps->decode(in, line);
        txt.writeString(line);
      }
    } catch (const FormatError&) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    txt.commit();
    finish(reporter);
    return RunOutcome::Completed;
  } catch (const IoError& e) {
    reporter.ShowError(widen(e.what()));
    return RunOutcome::Ended;
  }
}

RunOutcome encodeTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter, const CodePage& codePage) {
  CUnicodeTextFile txt;
  if (!txt.Open(folder, table.txtName())) {
    reporter.ShowMessage(openMessage(table.txtName()));
    return RunOutcome::Ended;
  }
  if (txt.isUtf8WithoutMark()) reporter.ShowWarning(table.txtName(), kUtf8WithoutMark);
  uint64_t lineNumber = 0;  // of the line that begins the record being converted
  Text record;
  Text next;
  try {
    std::unique_ptr<OutputFile> datFile = folder.createOutput(table.datName());
    if (!datFile) {
      reporter.ShowMessage(kCreateMessage);
      return RunOutcome::Ended;
    }
    BufferedOutput dat(std::move(datFile));
    reporter.SetStatusText(u"Restoring...");
    const std::string txtName = table.txtName();
    PlacingReporter placing(reporter, txtName, RecordPlace::Unit::Line);
    RunContext context{placing, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatWriter out(dat, codePage);
    beginRecords(out, table.layout);
    int32_t count = 0;
    uint64_t linesRead = 0;
    const uint64_t length = txt.GetLength();
    while (txt.GetPosition() < length) {
      reporter.SetProgress(static_cast<int>(txt.GetPosition() * 100 / length));
      txt.ReadString(record);
      lineNumber = ++linesRead;
      if (table.layout.joinUntil != nullptr) {
        // A record broken over several lines is put together again, without separators.
        while (record.find(table.layout.joinUntil) == Text::npos && txt.GetPosition() < length) {
          txt.ReadString(next);
          ++linesRead;
          record += next;
        }
      }
      if (!passesLineFilter(record)) continue;
      placing.at(lineNumber);
      steps->encode(record, out);
      ++count;
    }
    endRecords(out, table.layout, count);
    dat.commit();
    finish(reporter);
    return RunOutcome::Completed;
  } catch (const LineError& e) {
    std::string where = table.txtName() + " line " + std::to_string(lineNumber);
    const int field = e.field() == 0 ? tabFieldAt(record, e.at()) : 0;
    if (field > 0) where += ", tab field " + std::to_string(field);
    reporter.ShowError(widen(where + ": " + e.what()));
    return RunOutcome::Ended;
  } catch (const IoError& e) {
    reporter.ShowError(widen(e.what()));
    return RunOutcome::Ended;
  }
}

RunOutcome decodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  return decodeTable(table, *openDiskFolder(folder), reporter, codePage);
}

RunOutcome encodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  return encodeTable(table, *openDiskFolder(folder), reporter, codePage);
}

}  // namespace datcodec
