#pragma once
// The two runs every table shares (decode: .dat to .txt; encode: .txt to .dat)
// and what a table gives them: its base name, its layout departures, and its
// two steps, one record or one line at a time.
#include <filesystem>
#include <functional>
#include <memory>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/DatFile.h"
#include "core/LineLayout.h"
#include "core/Text.h"
#include "core/UnicodeTextFile.h"

namespace datcodec {

// What a run hands to its table's steps.
struct RunContext {
  ConversionReporter& reporter;
  const CodePage& codePage;
};

// A table's two steps. One object lives for one run, so its buffers are reused
// from record to record.
class TableSteps {
 public:
  explicit TableSteps(RunContext& context) : context_(context) {}
  virtual ~TableSteps() = default;

  // Reads one record and appends its text line, "\r\n" included, to `line`.
  virtual void decode(DatReader& in, Text& line) = 0;
  // Writes one record from one text line that passed the line filter.
  virtual void encode(TextView line, DatWriter& out) = 0;

 protected:
  // A per-record message; the run goes on.
  void message(TextView text) { context_.reporter.ShowMessage(text); }
  RunContext& context() { return context_; }

 private:
  RunContext& context_;
};

// Where a table departs from the common container and line handling.
struct TableLayout {
  // Tables without a record count read exactly this many records (0: counted).
  int fixedRecordCount = 0;
  // Zero bytes written before the trailer by tables without a record count.
  int zeroBytesBeforeTrailer = 0;
  // Lines are joined until the text holds this marker (nullptr: one line a record).
  const char16_t* joinUntil = nullptr;
  // The longest line (a joined record included) that decoding this table can
  // write, in UTF-16 units, when it is known and shorter than the reader's own
  // limit (0: CUnicodeTextFile::kLongestLine). Encoding refuses a longer line.
  size_t longestLine = 0;
};

// The longest text a DatString decodes to: its payload, one unit a byte or unit.
inline constexpr size_t kLongestDatStringText = 16383;
// Room on a line for its markers, keys, numbers and short lists.
inline constexpr size_t kLineFrame = 16384;

struct TableSpec {
  const char* baseName = "";     // "servername-e"
  TableLayout layout{};
  // Creates the steps for one run; nullptr when this table's converter is not present.
  std::unique_ptr<TableSteps> (*makeSteps)(RunContext&) = nullptr;
  // The record's fields that the text does not show and encoding writes back as
  // constants, for reports ("fixed value (1), end byte (0)"); nullptr when none.
  const char* uncarried = nullptr;
  // The record line: its tab fields in order with their keys.
  const LineLayout* line = nullptr;

  // Filled in by the dispatch: the table's number (its place there, from 1),
  // the window's radio button for it and whether the window shows that button.
  int kind = 0;
  int radioId = 0;
  bool shown = false;

  bool present() const { return makeSteps != nullptr; }
  std::string datName() const { return std::string(baseName) + ".dat"; }
  std::string txtName() const { return std::string(baseName) + ".txt"; }
};

template <class Steps>
std::unique_ptr<TableSteps> makeSteps(RunContext& context) {
  return std::make_unique<Steps>(context);
}

enum class RunOutcome {
  Completed,  // "Completed" was reached and the output replaced its target
  Ended,      // the run ended early; the target is as it was
};

// The decode run of `table` in `folder`: reads base.dat, writes base.txt.
RunOutcome decodeTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter, const CodePage& codePage);
// The encode run of `table` in `folder`: reads base.txt, writes base.dat.
RunOutcome encodeTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter, const CodePage& codePage);
// The same runs in a folder on disk.
RunOutcome decodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage);
RunOutcome encodeTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage);

// The warning about a text file without a byte order mark that is UTF-8 with
// characters beyond ASCII (CUnicodeTextFile::isUtf8WithoutMark).
extern const char16_t* const kUtf8WithoutMark;

// Whether a line (or joined record text) is a record: 10 or more characters and
// not starting with "//".
bool passesLineFilter(TextView line);

// A table's text read record by record, as encoding (and lint) take it: one
// line, or for a table that joins, lines up to the one that holds the end
// marker, put together without separators. A line or a joined record longer
// than the table's longest line throws LineError; `place()` then names the line.
class TextRecords {
 public:
  TextRecords(CUnicodeTextFile& txt, const TableLayout& layout);
  // The next record into `record`; false at the end of the text. `onJoined`,
  // when given, sees each line joined to the record and its number.
  bool next(Text& record, const std::function<void(TextView line, uint64_t number)>& onJoined = {});
  // The number (from 1) of the first line of the record just read, or of the
  // line being read when reading it failed.
  uint64_t place() const { return place_; }
  // Lines read so far.
  uint64_t linesRead() const { return linesRead_; }

 private:
  CUnicodeTextFile& txt_;
  const char16_t* joinUntil_;
  size_t markerLength_;
  size_t longest_;
  uint64_t length_;
  uint64_t linesRead_ = 0;
  uint64_t place_ = 0;
  Text next_;
};

}  // namespace datcodec
