#include "core/TableRun.h"

#include <cstring>
#include <string>

#include "core/Errors.h"
#include "core/Files.h"
#include "core/Tokens.h"
#include "core/UnicodeTextFile.h"

namespace datcodec {
namespace {

constexpr size_t kTrailerSize = sizeof kPackageTrailer;

Text openMessage(const std::string& file) { return widen("Cannot open " + file + " file"); }
Text formatMessage(const TableSpec& table) { return widen(table.datName() + " file format error"); }
const char16_t* const kCreateMessage = u"Can't create file";

void finish(ConversionReporter& reporter) {
  reporter.SetProgress(0);
  reporter.SetStatusText(u"Completed");
}

}  // namespace

bool passesLineFilter(TextView line) { return line.size() >= 10 && !line.starts_with(u"//"); }

RunOutcome decodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  InputFile dat;
  if (!dat.open(folder / table.datName())) {
    reporter.ShowMessage(openMessage(table.datName()));
    return RunOutcome::Ended;
  }
  try {
    // The trailer's last 12 bytes: "SafePackage" and a zero byte.
    unsigned char tail[kTrailerSize - 1];
    if (dat.size() < sizeof tail || dat.readAt(dat.size() - sizeof tail, tail, sizeof tail) != sizeof tail ||
        std::memcmp(tail, kPackageTrailer + 1, sizeof tail) != 0) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    CUnicodeTextFile txt;
    if (!txt.Open(folder / table.txtName(), CUnicodeTextFile::modeCreate | CUnicodeTextFile::modeWrite |
                                                CUnicodeTextFile::shareDenyWrite | CUnicodeTextFile::typeText |
                                                CUnicodeTextFile::UnicodeWrite)) {
      reporter.ShowMessage(kCreateMessage);
      return RunOutcome::Ended;
    }
    if (dat.size() < kTrailerSize + 4) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    reporter.SetStatusText(u"Decoding...");
    RunContext context{reporter, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    const uint64_t dataEnd = dat.size() - kTrailerSize;
    DatReader in(dat, 0, dataEnd, codePage);
    int64_t count = table.layout.fixedRecordCount;
    if (table.layout.fixedRecordCount == 0) count = in.i32();
    Text line;
    try {
      for (int64_t i = 0; i < count; ++i) {
        reporter.SetProgress(static_cast<int>(i * 100 / count));
        line.clear();
        steps->decode(in, line);
        txt.WriteString(line);
      }
    } catch (const FormatError&) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    txt.Close();
    finish(reporter);
    return RunOutcome::Completed;
  } catch (const IoError& e) {
    reporter.ShowError(widen(e.what()));
    return RunOutcome::Ended;
  }
}

RunOutcome encodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  CUnicodeTextFile txt;
  if (!txt.Open(folder / table.txtName(), CUnicodeTextFile::modeRead | CUnicodeTextFile::shareDenyWrite |
                                              CUnicodeTextFile::typeText)) {
    reporter.ShowMessage(openMessage(table.txtName()));
    return RunOutcome::Ended;
  }
  uint64_t lineNumber = 0;  // of the line that begins the record being converted
  Text record;
  Text next;
  try {
    OutputFile datFile;
    if (!datFile.create(folder / table.datName())) {
      reporter.ShowMessage(kCreateMessage);
      return RunOutcome::Ended;
    }
    reporter.SetStatusText(u"Restoring...");
    RunContext context{reporter, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatWriter out(datFile, codePage);
    const bool counted = table.layout.fixedRecordCount == 0;
    if (counted) out.i32(0);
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
      steps->encode(record, out);
      ++count;
    }
    if (table.layout.zeroBytesBeforeTrailer > 0) {
      const std::string zeros(static_cast<size_t>(table.layout.zeroBytesBeforeTrailer), '\0');
      out.write(zeros.data(), zeros.size());
    }
    out.write(kPackageTrailer, kTrailerSize);
    if (counted) out.patchI32(0, count);
    datFile.commit();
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

}  // namespace datcodec
