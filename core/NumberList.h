#pragma once
// A list of numbers in a record: a count, then that many numbers. A line shows
// the numbers as signed decimals joined by ";"; encoding takes the tokens of the
// list's tab field after its key. How wide the count is, and what it may hold,
// is each table's own; the numbers are int32 or single bytes.
#include <cstdint>

#include "core/DatFile.h"
#include "core/Text.h"
#include "core/Tokens.h"

namespace datcodec {

enum class ListNumber {
  Int32,  // four bytes each
  Int8,   // one byte each, shown signed, written as the low 8 bits
};

// Reads `count` numbers; `joined` becomes their text.
void readNumberList(DatReader& in, int32_t count, ListNumber number, Text& joined);

// Writes the first `count` values of tab field k (fields.valueCount(k) gives
// them all) under the delimiters of its row.
void writeNumberList(const TabFields& fields, int k, int32_t count, ListNumber number, DatWriter& out);

}  // namespace datcodec
