/*
 * Carries out the two runs every table shares. Decoding reads the .dat file's record count, then
 * has the table's steps turn each record into a text line. Encoding reads the text through
 * TextRecords, drops what fails the line filter, and has the steps write each remaining record,
 * counting them for endRecords. Both runs route the steps' messages through a PlacingReporter,
 * whose place is set before each step call. The output is committed only after the last record;
 * every early return and caught error skips the commit, and only a committed run ends with
 * "Completed".
 */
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

}  // namespace

const char16_t* const kUtf8WithoutMark =
    u"it has no byte order mark, so it is read as 8-bit text, but it is UTF-8 with characters beyond ASCII, which "
    u"come out wrong that way; save it as UTF-16 (Unicode), or as UTF-8 with a byte order mark";

namespace {

// What the table's steps speak to: their messages are given the place of the
// record or line being converted; everything else goes through unchanged.
class PlacingReporter final : public ConversionReporter {
 public:
  // The place starts at number 0 until at() is called. Only ShowMessage gains the place; a
  // ShowRecordMessage call keeps the place its caller gave.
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

// Both tests count UTF-16 units: a 9-unit line is skipped, and so is "//abcdefghij" although it is
// 12 units long.
bool passesLineFilter(TextView line) { return line.size() >= 10 && !line.starts_with(u"//"); }

TextRecords::TextRecords(CUnicodeTextFile& txt, const TableLayout& layout)
    : txt_(txt),
      joinUntil_(layout.joinUntil),
      markerLength_(layout.joinUntil != nullptr ? std::char_traits<char16_t>::length(layout.joinUntil) : 0),
      longest_(layout.longestLine != 0 ? layout.longestLine : CUnicodeTextFile::kLongestLine),
      length_(txt.GetLength()) {
  // The reader gets the same limit that next() checks joined records against.
  txt_.setLongestLine(longest_);
}

bool TextRecords::next(Text& record, const std::function<void(TextView line, uint64_t number)>& onJoined) {
  // The length is taken once, when the object is built, so the end is reached by position alone.
  if (txt_.GetPosition() >= length_) return false;
  // Set before reading so that, if ReadString throws, place() names the line that failed.
  place_ = linesRead_ + 1;
  txt_.ReadString(record);
  const uint64_t first = ++linesRead_;
  if (joinUntil_ != nullptr) {
    // Each search looks only at the text a line added and the few characters
    // before it that a marker could straddle. Only whether the marker is there
    // matters, so the search runs from the end, where a record's marker stands.
    size_t searchFrom = 0;
    auto holdsMarker = [&] {
      return TextView(record).substr(searchFrom).rfind(TextView(joinUntil_, markerLength_)) != TextView::npos;
    };
    // At the end of the text the loop stops even without the marker, and the record is returned as
    // it stands.
    while (!holdsMarker() && txt_.GetPosition() < length_) {
      // With a 3-unit marker and 10 units read, the search starts at unit 8, so a marker split
      // across the join (two units before, one after) is still found.
      searchFrom = record.size() >= markerLength_ ? record.size() - markerLength_ + 1 : 0;
      place_ = linesRead_ + 1;
      txt_.ReadString(next_);
      ++linesRead_;
      // Compares the new line against the room left: with a limit of 100 and 90 units held, an
      // 11-unit line throws.
      if (next_.size() > longest_ - record.size()) {
        throw LineError(0, "the record joined up to this line is longer than any record of this table can be (" +
                               std::to_string(longest_) + " characters)");
      }
      if (onJoined) onJoined(next_, linesRead_);
      record += next_;
    }
  }
  // After joining, the place goes back to the record's first line, so messages about the record
  // name where it begins.
  place_ = first;
  return true;
}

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
    // A file shorter than kSmallestTable gets the same format message as one without its trailer.
    if (dat->size() < kSmallestTable) {
      reporter.ShowMessage(formatMessage(table));
      return RunOutcome::Ended;
    }
    reporter.SetStatusText(u"Decoding...");
    // Kept in a local because the PlacingReporter holds only a view of the name, which must
    // outlive it.
    const std::string datName = table.datName();
    PlacingReporter placing(reporter, datName, RecordPlace::Unit::Record);
    RunContext context{placing, codePage};
    // The steps get the placing reporter through the context, so their message() calls carry the
    // record number.
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatReader in = recordReader(*dat, codePage);
    Text line;
    bool invalidBytesReported = false;
    try {
      const int64_t count = readRecordCount(in, table.layout);
      for (int64_t i = 0; i < count; ++i) {
        // For example, with 200 records, record index 50 shows 25 percent.
        reporter.SetProgress(static_cast<int>(i * 100 / count));
        line.clear();
        placing.at(static_cast<uint64_t>(i) + 1);
        in.startRecord();
        steps->decode(in, line);
        txt.writeString(line);
        if (in.takeInvalidBytes() && !invalidBytesReported) {
          // Once a run: a table in the wrong code page would give a message a record.
          invalidBytesReported = true;
          placing.ShowMessage(widen("bytes that are not valid in " + codePage.name() +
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
  // The warning does not stop the run; the text is still read as 8-bit text.
  if (txt.isUtf8WithoutMark()) reporter.ShowWarning(table.txtName(), kUtf8WithoutMark);
  TextRecords records(txt, table.layout);
  Text record;
  try {
    std::unique_ptr<OutputFile> datFile = folder.createOutput(table.datName());
    if (!datFile) {
      showCreateFailure(reporter, folder);
      return RunOutcome::Ended;
    }
    BufferedOutput dat(std::move(datFile));
    reporter.SetStatusText(u"Restoring...");
    // As in decoding, the name must outlive the reporter that views it.
    const std::string txtName = table.txtName();
    PlacingReporter placing(reporter, txtName, RecordPlace::Unit::Line);
    RunContext context{placing, codePage};
    const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
    DatWriter out(dat, codePage);
    beginRecords(out, table.layout);
    int32_t count = 0;
    const uint64_t length = txt.GetLength();
    while (txt.GetPosition() < length) {
      // Progress follows the position in the text file, because the record count is not known
      // before the end.
      reporter.SetProgress(static_cast<int>(txt.GetPosition() * 100 / length));
      records.next(record);
      // Filtered lines are neither counted nor placed, so a later message names the last record
      // that was encoded.
      if (!passesLineFilter(record)) continue;
      placing.at(records.place());
      steps->encode(record, out);
      ++count;
    }
    // The count written is that of the encoded records, not of the lines read.
    endRecords(out, table.layout, count);
    dat.commit();
    finish(reporter);
    return RunOutcome::Completed;
  } catch (const LineError& e) {
    std::string where = table.txtName() + " line " + std::to_string(records.place());
    // An error that names its own field already says so in its text, as the tab-field messages do.
    // So only a field found from the error's position in the record is added, and a position
    // outside the record adds none.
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
  // The opened folder is a temporary that lasts until the call returns.
  return decodeTable(table, *openDiskFolder(folder), reporter, codePage);
}

RunOutcome encodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage) {
  return encodeTable(table, *openDiskFolder(folder), reporter, codePage);
}

}  // namespace datcodec
