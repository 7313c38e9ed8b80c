#pragma once
// ItemGroupHead: the nine fields that open every etc-item, weapon and armour
// group record, in file order:
//   1 unknown1       int32  the table's tag (etc-item 2, weapon 0, armour 1), never shown
//   2 object_id      int32
//   3 drop_type      int32
//   4 drop_anim_type int32
//   5 drop_radius    int32
//   6 drop_height    int32
//   7 unknown2       int32  0, never shown
//   8 drop_mesh      SizedWideString
//   9 drop_texture   SizedWideString
// A line shows the five numbers as key=value and the two strings inside "{["
// and "]}", where a table may add further strings of the same field, joined by
// "];[" (the multi-string fields below). Where the keys stand in the line is
// each table's own business; the four drop numbers always stand side by side.
#include <cstdint>

#include "core/ConversionReporter.h"
#include "core/DatFile.h"
#include "core/Enums.h"
#include "core/Text.h"
#include "core/Tokens.h"

namespace datcodec {

struct ItemGroupHead {
  int32_t unknown1 = 0;
  int32_t objectId = 0;
  int32_t dropType = 0;
  int32_t dropAnimType = 0;
  int32_t dropRadius = 0;
  int32_t dropHeight = 0;
  int32_t unknown2 = 0;
  Text dropMesh;
  Text dropTexture;

  // Fields 1 to 7. `afterFixed(field, value)` is called right after field 1
  // and right after field 7 are read, so a table can test them in file order.
  template <class AfterFixed>
  void readNumbers(DatReader& in, AfterFixed afterFixed) {
    unknown1 = in.i32();
    afterFixed(1, unknown1);
    objectId = in.i32();
    dropType = in.i32();
    dropAnimType = in.i32();
    dropRadius = in.i32();
    dropHeight = in.i32();
    unknown2 = in.i32();
    afterFixed(7, unknown2);
  }
  void readNumbers(DatReader& in) {
    readNumbers(in, [](int, int32_t) {});
  }
  // Fields 8 and 9.
  void readStrings(DatReader& in, NoneRule rule) {
    in.sizedWideString(dropMesh, rule);
    in.sizedWideString(dropTexture, rule);
  }
};

// Fields 1 to 7 from a line: `tag`, object_id (tab field `objectIdField`), the
// four drop numbers (tab fields `firstDropField` on), 0.
void writeItemGroupNumbers(DatWriter& out, int32_t tag, const TabFields& f, int objectIdField, int firstDropField);

// "none" in place of an empty text.
inline TextView orNone(TextView text) { return text.empty() ? TextView(u"none") : text; }

// Reads a SizedWideString that shows "none" when its text is empty.
inline void readShownString(DatReader& in, Text& text) {
  in.sizedWideString(text, NoneRule::Off);
  if (text.empty()) text.assign(u"none");
}

// Appends the text of a multi-string field: `first` as it is, then "];[" and
// each further string that is not empty.
void appendMultiString(Text& out, TextView first, TextView second, TextView third = {});

// The strings of a multi-string tab field, tokens of the field under "=[]{};".
struct MultiString {
  TextView first;
  TextView second;
  TextView third;
};
// Token 2 is the first string; with `strings` 2 or 3 token 3 is the second
// (empty when the field has no more), and with 3 token 4 is the third, taken
// only when the second is not empty. A field that lacks its first string while
// more are asked for ends the run, as any token asked for after the end does.
MultiString takeMultiString(const TabFields& f, int k, int strings);

// A field shown by its name in an enumeration group. Value to name: `name` is
// replaced by the name, or left empty on a miss. Name to value: the value, or 0
// on a miss (`scratch` holds the name for the lookup). A miss shows the
// lookup's own message; the run goes on.
void enumName(EnumGroup group, int32_t value, Text& name, ConversionReporter& reporter);
int32_t enumValue(EnumGroup group, TextView name, Text& scratch, ConversionReporter& reporter);

}  // namespace datcodec
