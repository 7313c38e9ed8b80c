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

// "Can't create file", and then which file and why when the folder says.
void showCreateFailure(ConversionReporter& reporter, const Folder& folder) {
  reporter.ShowMessage(kCreateMessage);
  const std::string why = folder.createFailure();
  if (!why.empty()) reporter.ShowMessage(widen(why));
}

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
      showCreateFailure(reporter, folder);
      return RunOutcome::Ended;
    }
    if (dat->size() < kSmallestTable) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    reporter.SetStatusText(u"Decoding...");
    RunContext context{reporter, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatReader in = recordReader(*dat, codePage);
    Text line;
    bool invalidBytesReported = false;
    try {
      const int64_t count = readRecordCount(in, table.layout);
      for (int64_t i = 0; i < count; ++i) {
        reporter.SetProgress(static_cast<int>(i * 100 / count));
        line.clear();
        steps->decode(in, line);
        txt.writeString(line);
        if (in.takeInvalidBytes() && !invalidBytesReported) {
          // Once a run: a table in the wrong code page would give a message a record.
          invalidBytesReported = true;
          reporter.ShowMessage(widen(table.datName() + " record " + std::to_string(i + 1) +
                                     ": bytes that are not valid in " + codePage.name() +
                                     " became replacement characters (later records are not named)"));
        }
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
  // The line named by an error: the one that begins the record being
  // converted, or the one being read when reading it fails.
  uint64_t lineNumber = 0;
  Text record;
  Text next;
  try {
    std::unique_ptr<OutputFile> datFile = folder.createOutput(table.datName());
    if (!datFile) {
      showCreateFailure(reporter, folder);
      return RunOutcome::Ended;
    }
    BufferedOutput dat(std::move(datFile));
    reporter.SetStatusText(u"Restoring...");
    RunContext context{reporter, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatWriter out(dat, codePage);
    beginRecords(out, table.layout);
    int32_t count = 0;
    uint64_t linesRead = 0;
    const uint64_t length = txt.GetLength();
    const size_t longest = table.layout.longestLine != 0 ? table.layout.longestLine : CUnicodeTextFile::kLongestLine;
    txt.setLongestLine(longest);
    while (txt.GetPosition() < length) {
      reporter.SetProgress(static_cast<int>(txt.GetPosition() * 100 / length));
      lineNumber = linesRead + 1;
      txt.ReadString(record);
      const uint64_t firstLine = ++linesRead;
      if (table.layout.joinUntil != nullptr) {
        // A record broken over several lines is put together again, without
        // separators. Each search looks only at the text a line added and the
        // few characters before it that a marker could straddle.
        const size_t markerLength = std::char_traits<char16_t>::length(table.layout.joinUntil);
        size_t searchFrom = 0;
        while (record.find(table.layout.joinUntil, searchFrom) == Text::npos && txt.GetPosition() < length) {
          searchFrom = record.size() >= markerLength ? record.size() - markerLength + 1 : 0;
          lineNumber = linesRead + 1;
          txt.ReadString(next);
          ++linesRead;
          if (next.size() > longest - record.size()) {
            throw LineError(0, "the record joined up to this line is longer than any record of this table can be (" +
                                   std::to_string(longest) + " characters)");
          }
          record += next;
        }
      }
      lineNumber = firstLine;
      if (!passesLineFilter(record)) continue;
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
