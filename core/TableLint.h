#pragma once
// The lint run: reads a table's text as the encode run would and reports what
// would encode differently from what its writer meant, writing nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "core/TableRun.h"

namespace datcodec {

struct LintFinding {
  uint64_t line = 0;  // the line (from 1) that begins the record; 0 for the file as a whole
  int field = 0;      // the tab field (from 1); 0 for the line as a whole
  std::string text;
};

struct LintResult {
  bool opened = false;   // false: the text file could not be opened, nothing was read
  uint64_t records = 0;  // the records the encode run would write
  uint64_t findings = 0;
};

// Lints `table`'s text file in `folder`, telling `report` each finding in the
// order of the file. Finds: a key that is not the one the table has at its
// position, a record without its end marker that takes in the next record's
// line, a line that the line filter skips although it has a record's shape, a
// value the binary file cannot hold (the encode step's own checks and messages),
// characters the code page lacks, and a file without a byte order mark that is
// UTF-8 with characters beyond ASCII.
LintResult lintTable(const TableSpec& table, Folder& folder, const CodePage& codePage,
                     const std::function<void(const LintFinding&)>& report);

}  // namespace datcodec
