#pragma once
// The two runs every table shares (decode: .dat to .txt; encode: .txt to .dat)
// and what a table gives them: its base name, its layout departures, and its
// two steps, one record or one line at a time.
#include <filesystem>
#include <memory>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/DatFile.h"
#include "core/LineLayout.h"
#include "core/Text.h"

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
};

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

}  // namespace datcodec
