/*
 * Turns a counted list of numbers into ";"-joined decimal text and writes the values from a row's
 * tokens back as bytes.
 */
#include "core/NumberList.h"

#include "core/LineLayout.h"
#include "core/Numbers.h"

namespace datcodec {

void readNumberList(DatReader& in, int32_t count, ListNumber number, Text& joined) {
  joined.clear();
  for (int32_t i = 0; i < count; ++i) {
    const size_t before = joined.size();
    // Three numbers give "1;-2;3", and a count of 0 leaves the text empty.
    if (i > 0) joined += u';';
    appendInt(joined, number == ListNumber::Int32 ? in.i32() : int32_t{in.i8()});
    // The charge covers the characters this number added, separator included.
    in.chargeText(joined.size() - before);
  }
}

void writeNumberList(const TabFields& fields, int k, int32_t count, ListNumber number, DatWriter& out) {
  TokenCursor values = fields.tokens(k);
  // The first token is the key, not a value.
  values.next();  // the key
  for (int32_t i = 0; i < count; ++i) {
    const int32_t value = parseInteger(values.next());
    if (number == ListNumber::Int32) {
      out.i32(value);
    } else {
      // Only the low 8 bits are kept, so -1 is written as 0xFF and 300 as 44.
      out.u8(static_cast<uint8_t>(value));
    }
  }
}

}  // namespace datcodec
