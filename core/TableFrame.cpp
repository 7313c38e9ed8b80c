/*
 * Reads and writes the frame around a table's records: a leading count when the layout has none
 * fixed, the records, optional zero bytes, then the trailer. Writing needs beginRecords before the
 * first record and endRecords after the last one.
 */
#include "core/TableFrame.h"

#include <cstring>
#include <string>

namespace datcodec {

bool endsWithTrailer(const InputFile& file) {
  unsigned char tail[kTrailerSize - 1];
  // Compares everything after the trailer's first byte, so the byte just before that tail is not
  // checked.
  return file.size() >= sizeof tail && file.readAt(file.size() - sizeof tail, tail, sizeof tail) == sizeof tail &&
         std::memcmp(tail, kPackageTrailer + 1, sizeof tail) == 0;
}

DatReader recordReader(const InputFile& file, const CodePage& codePage) {
  return DatReader(file, 0, file.size() - kTrailerSize, codePage);
}

int64_t readRecordCount(DatReader& in, const TableLayout& layout) {
  // A fixedRecordCount of 0 means the count is stored as the first four bytes.
  return hasRecordCount(layout) ? in.i32() : layout.fixedRecordCount;
}

void beginRecords(DatWriter& out, const TableLayout& layout) {
  if (hasRecordCount(layout)) out.i32(0);
}

void endRecords(DatWriter& out, const TableLayout& layout, int32_t count) {
  if (layout.zeroBytesBeforeTrailer > 0) {
    const std::string zeros(static_cast<size_t>(layout.zeroBytesBeforeTrailer), '\0');
    out.write(zeros.data(), zeros.size());
  }
  out.write(kPackageTrailer, kTrailerSize);
  // The count is known only now, so it replaces the zero placeholder at offset 0.
  if (hasRecordCount(layout)) out.patchI32(0, count);
}

}  // namespace datcodec
