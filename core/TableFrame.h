#pragma once
// The container around a table's records, for the runs and the check alike: a
// record count first (unless the table reads a fixed number of records), the
// records back to back, and the 13-byte trailer.
#include <cstdint>

#include "core/DatFile.h"
#include "core/TableRun.h"

namespace datcodec {

inline constexpr uint64_t kTrailerSize = sizeof kPackageTrailer;
// A record count and the trailer: anything shorter is no table.
inline constexpr uint64_t kSmallestTable = 4 + kTrailerSize;

inline bool hasRecordCount(const TableLayout& layout) { return layout.fixedRecordCount == 0; }

// Whether `file` ends in the last 12 bytes of the trailer: "SafePackage" and a zero byte.
bool endsWithTrailer(const InputFile& file);

// A reader over the records of `file`, which ends in the trailer: from its
// start to where the trailer begins.
DatReader recordReader(const InputFile& file, const CodePage& codePage);

// How many records the table holds: the count at the start of `in`, or the
// table's fixed number.
int64_t readRecordCount(DatReader& in, const TableLayout& layout);

// Before the first record: a placeholder for the count.
void beginRecords(DatWriter& out, const TableLayout& layout);
// After the last record: the bytes the table writes before its trailer, the
// trailer, and the count in place of its placeholder.
void endRecords(DatWriter& out, const TableLayout& layout, int32_t count);

}  // namespace datcodec
