#pragma once
// CountedStringList: an int32 count, then that many SizedWideString entries.
// In a line its entries stand joined by "];[" inside the "{[" and "]}" of the
// line's format: mesh={[a];[b]}. A list of one empty entry reads "none"; an
// empty list reads nothing between the brackets.
#include "core/DatFile.h"
#include "core/Text.h"
#include "core/Tokens.h"

namespace datcodec {

// Reads a list; `joined` becomes its text form. A negative count is a
// format error; a count the data cannot hold runs into the trailer.
void readCountedStringList(DatReader& in, Text& joined);
// The same, reading each entry through `entry` (a buffer kept by the caller).
void readCountedStringList(DatReader& in, Text& joined, Text& entry);

// Writes the list of tab field k: its tokens after the key under "=[]{};", up to
// the end token; a first token "none" makes one empty entry whatever follows.
// A field with no token at all gives the empty list.
void writeCountedStringList(const TabFields& fields, int k, DatWriter& out);

}  // namespace datcodec
