#include "tables/groups/CountedStringList.h"

#include "core/LineLayout.h"

namespace datcodec {
void readCountedStringList(DatReader& in, Text& joined) {
  Text entry;
  readCountedStringList(in, joined, entry);
}

void readCountedStringList(DatReader& in, Text& joined, Text& entry) {
  const int32_t count = in.i32();
  if (count < 0) throw FormatError("a list has a negative count");
  // Each entry takes at least its 4-byte length: a count the rest of the file
  // cannot hold is refused before anything is read for it.
  if (static_cast<uint64_t>(count) > in.remaining() / 4) throw FormatError("a list has more entries than the file holds");
  joined.clear();
  for (int32_t i = 0; i < count; ++i) {
    in.sizedWideString(entry, NoneRule::Off);
    if (i > 0) {
      joined += u"];[";
      in.chargeText(3);
    }
    joined += entry;
  }
  if (count == 1 && joined.empty()) joined += u"none";
}

void writeCountedStringList(const TabFields& fields, int k, DatWriter& out) {
  // The count goes before the entries: the entries of a usual list are kept as
  // they are found, and a longer list is taken apart a second time.
  constexpr int32_t kKept = 32;
  // Left unfilled: only the entries found are written and read.
  const char16_t* keptData[kKept];
  size_t keptSize[kKept];
  TokenCursor counter = fields.tokens(k, kStringDelims);
  counter.next();  // the key
  int32_t count = 0;
  while (!counter.ended()) {
    const TextView entry = counter.next();
    if (counter.ended()) break;
    if (count == 0 && entry == u"none") {
      // One empty entry, whatever follows.
      out.i32(1);
      out.sizedWideString(u"", NoneRule::Off);
      return;
    }
    if (count < kKept) {
      keptData[count] = entry.data();
      keptSize[count] = entry.size();
    }
    ++count;
  }
  out.i32(count);
  if (count <= kKept) {
    for (int32_t i = 0; i < count; ++i) out.sizedWideString(TextView(keptData[i], keptSize[i]), NoneRule::Off);
    return;
  }
  TokenCursor entries = fields.tokens(k, kStringDelims);
  entries.next();
  for (int32_t i = 0; i < count; ++i) out.sizedWideString(entries.next(), NoneRule::Off);
}

}  // namespace datcodec
