#pragma once
// The round-trip check: decode a table and encode it again, then
// compare the result with the original, record by record. The decoded text and
// the table encoded again are scratch files without a name on disk.
#include <filesystem>
#include <string>

#include "core/TableRun.h"

namespace datcodec {

struct CheckResult {
  bool ranToEnd = false;   // both runs completed and the files were compared
  bool identical = false;  // the encoded file is byte for byte the original
  std::string report;      // one or more lines for the user, without the final newline
};

// Runs the check of `table` on the .dat in `folder`. The table's own messages
// (from the two runs) go through `reporter`; nothing in `folder` is changed or
// added.
CheckResult checkTable(const TableSpec& table, Folder& folder, ConversionReporter& reporter, const CodePage& codePage);
// The same for a folder on disk.
CheckResult checkTable(const TableSpec& table, const std::filesystem::path& folder, ConversionReporter& reporter,
                       const CodePage& codePage);

}  // namespace datcodec
