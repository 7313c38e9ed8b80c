/*
 * Shared helpers for the item group tables: writing a record's leading numbers, joining up to
 * three drop textures into the "];[" text form and splitting them apart again, and converting enum
 * values to names and back through LookupEnum.
 */
#include "tables/groups/ItemGroupHead.h"

#include "core/Enums.h"
#include "core/LineLayout.h"

namespace datcodec {

// Writes seven int32 values: the tag, the object id, the four tab fields from firstDropField on,
// then 0.
void writeItemGroupNumbers(DatWriter& out, int32_t tag, const TabFields& f, int objectIdField, int firstDropField) {
  out.i32(tag);
  out.i32(f.integer(objectIdField, kValueDelims));
  for (int k = firstDropField; k < firstDropField + 4; ++k) out.i32(f.integer(k, kValueDelims));
  out.i32(0);
}

// Appends without clearing `out`, so the caller must clear it first; an empty second or third
// string is skipped, so "a", "" and "c" give "a];[c".
void appendMultiString(Text& out, TextView first, TextView second, TextView third) {
  out += first;
  for (const TextView more : {second, third}) {
    if (more.empty()) continue;
    out += u"];[";
    out += more;
  }
}

// The first token is the key; a third string is taken only when the second is not empty.
MultiString takeMultiString(const TabFields& f, int k, int strings) {
  MultiString m;
  TokenCursor tokens = f.tokens(k, kStringDelims);
  tokens.next();  // the key
  m.first = tokens.next();
  if (strings >= 2) m.second = tokens.next();
  if (strings >= 3 && !m.second.empty()) m.third = tokens.next();
  return m;
}

void enumName(EnumGroup group, int32_t value, Text& name, ConversionReporter& reporter) {
  name.clear();
  LookupEnum(kValueToName, group, value, name, reporter);
}

int32_t enumValue(EnumGroup group, TextView name, Text& scratch, ConversionReporter& reporter) {
  scratch.assign(name);
  int32_t value = 0;
  LookupEnum(kNameToValue, group, value, scratch, reporter);
  return value;
}

}  // namespace datcodec
