/*
 * Checks the npc group table codec in both directions. Npc builds a binary record field by field
 * in the order the table stores them, kLine holds the tab fields that the default record decodes
 * to, and line() edits chosen fields of kLine into one expected text line. Decode cases compare
 * decodeBytes of a one-record table file with line(). Encode cases compare encodeText of a line
 * with the table file of an Npc. The remaining cases feed bad counts or lines and expect the run
 * to end with one message and no output file.
 */
#include <numeric>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Encodes a string list as the table stores it: a 32-bit entry count, then each entry through
// sized(); strings({}) is just a zero count.
Bytes strings(std::initializer_list<std::u16string> entries) {
  DatBuilder b;
  b.i32(static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) b.sized(e);
  return b.bytes();
}

// Encodes an integer list: one count byte, then each value as a 32-bit integer. The cases here use
// at most 127 values, so the size fits the byte.
Bytes ints(const std::vector<int32_t>& values) {
  DatBuilder b;
  b.u8(static_cast<uint8_t>(values.size()));
  for (int32_t v : values) b.i32(v);
  return b.bytes();
}

// Returns 1, 2, ..., n; upTo(3) gives {1, 2, 3}.
std::vector<int32_t> upTo(int n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

// Joins values the way the text shows an integer list body: {1, 2, 3} gives "1;2;3", and an empty
// vector gives an empty string.
std::u16string joined(const std::vector<int32_t>& values) {
  std::u16string s;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) s += u';';
    s += widen(std::to_string(values[i]));
  }
  return s;
}

// One record; the defaults decode to kLine.
struct Npc {
  int32_t id = 7;
  std::u16string className = u"cls";
  std::u16string meshName = u"mesh";
  // The list fields hold bytes that are already encoded, so a case can also put malformed counts
  // there.
  Bytes textureName = strings({u"t1"});
  Bytes textureNameSecond = strings({});
  Bytes propertyList = ints({});
  float speed = 40;
  // afterSpeed and afterEffect are stored in the record but have no tab field in kLine.
  int32_t afterSpeed = 0;
  Bytes attackSound1 = strings({u"s.a"});
  Bytes defenseSound1 = strings({});
  Bytes damageSound = strings({});
  int32_t questBe = 0;
  Bytes classLimit = ints({});
  int32_t levelLow = 1;
  int32_t levelHigh = 80;
  std::u16string attackEffect = u"";
  int32_t afterEffect = 0;
  float radius = 1;
  float vol = 2;
  float random = 3;

  // Writes the record in binary order, which differs from the text order of kLine. The three sound
  // floats, for instance, come last as radius, vol, random, while the text puts sound_vol before
  // sound_radius.
  DatBuilder dat() const {
    DatBuilder b;
    b.i32(id).sized(className).sized(meshName).raw(textureName).raw(textureNameSecond).raw(propertyList).f32(speed);
    b.i32(afterSpeed).raw(attackSound1).raw(defenseSound1).raw(damageSound).i32(questBe).raw(classLimit);
    b.i32(levelLow).i32(levelHigh).sized(attackEffect).i32(afterEffect).f32(radius).f32(vol).f32(random);
    // The two trailing words are not fields of Npc; in kLine they decode to social=-3 and
    // c3attr=4.
    return b.i32(-3).i32(4);
  }
};

// The 25 tab fields of the default record, index 0 unused.
const std::vector<std::u16string> kLine = {
    u"",
    u"npc_begin",
    u"npc_id=7",
    u"npc_name=[]",
    u"npc_speed=40",
    u"class_name=[cls]",
    u"mesh_name=[mesh]",
    u"texture_name={[t1]}",
    u"texture_name_second={[]}",
    u"collision_radius=N/A",
    u"collision_height=N/A",
    u"attack_sound1={[s.a]}",
    u"defense_sound1={[]}",
    u"damage_sound={[]}",
    u"sound_vol=2",
    u"sound_radius=1",
    u"sound_random=3",
    u"attack_effect=[none]",
    u"quest_be=0",
    u"level_limit={1;80}",
    u"class_limit={}",
    u"silhouette={[]}",
    u"property_list={}",
    u"social=-3",
    u"c3attr=4",
    u"npc_end",
};

// kLine with some fields replaced, joined; `fields` limits the number of tab fields.
using Changes = std::vector<std::pair<int, std::u16string>>;

// Builds the expected text line. Each change overwrites the tab field of its index, then fields 1
// to `fields` are joined with tabs and ended with CRLF; line({}, 24) drops only npc_end.
std::u16string line(const Changes& changes = {}, size_t fields = 25) {
  std::vector<std::u16string> f = kLine;
  // Indices must lie within kLine (0 to 25), since operator[] does no bounds check.
  for (const auto& [k, text] : changes) f[static_cast<size_t>(k)] = text;
  std::u16string s;
  for (size_t k = 1; k <= fields; ++k) s += (k > 1 ? u"\t" : u"") + f[k];
  return s + u"\r\n";
}

class NpcGroupTable : public TableTest {
 protected:
  const TableSpec table = npcGroupTable();
};

// Each case changes some Npc fields and lists the tab fields that should change; all other fields
// must equal kLine. An empty list shows as {[]}, a list of one empty string as {[none]}, and an
// empty entry among others as []. Floats print as whole numbers with exact ties rounded away from
// zero, so 2.5 gives 3 and -2.5 gives -3.
TEST_F(NpcGroupTable, DecodesListsStringsAndRoundedFloats) {
  struct Case {
    const char* name;
    Npc npc;
    Changes fields;
  };
  const Case cases[] = {
      {"defaults", {}, {}},
      {"no entry", {.textureName = strings({})}, {{7, u"texture_name={[]}"}}},
      {"one empty entry", {.textureName = strings({u""})}, {{7, u"texture_name={[none]}"}}},
      {"empty entry among several",
       {.textureName = strings({u"a", u""}), .damageSound = strings({u"", u"b", u"c"})},
       {{7, u"texture_name={[a];[]}"}, {13, u"damage_sound={[];[b];[c]}"}}},
      {"integer lists", {.propertyList = ints({-1}), .classLimit = ints({3, 4, 5})},
       {{22, u"property_list={-1}"}, {20, u"class_limit={3;4;5}"}}},
      {"more than twenty values", {.propertyList = ints(upTo(25))},
       {{22, u"property_list={" + joined(upTo(25)) + u"}"}}},
      {"exact ties round away from zero", {.speed = 2.5f, .radius = -2.5f, .vol = 0.5f, .random = 1.5f},
       {{4, u"npc_speed=3"}, {15, u"sound_radius=-3"}, {14, u"sound_vol=1"}, {16, u"sound_random=2"}}},
      {"fractions are dropped", {.speed = 55.25f, .radius = 3.49f}, {{4, u"npc_speed=55"}, {15, u"sound_radius=3"}}},
      {"unshown numbers", {.afterSpeed = 9, .afterEffect = -1}, {}},
      {"strings", {.className = u"", .meshName = u"none", .attackEffect = u"fx a"},
       {{5, u"class_name=[none]"}, {6, u"mesh_name=[none]"}, {17, u"attack_effect=[fx a]"}}},
      {"level limit", {.levelLow = -5, .levelHigh = 0}, {{19, u"level_limit={-5;0}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A one-record table file holding the case's record must decode to exactly this one line.
    EXPECT_EQ(decodeBytes(table, tableFile(1, c.npc.dat())), line(c.fields));
  }
}

// Decodes two records and encodes the text again. afterSpeed and afterEffect have no tab field, so
// the second trip writes 0 for them, turning 9 and 5 into 0, while the other fields come back
// unchanged.
TEST_F(NpcGroupTable, RoundTripWritesZeroForTheUnshownNumbers) {
  const Npc stored{.textureName = strings({u"a", u"b"}), .propertyList = ints({1, -2}), .afterSpeed = 9,
                   .classLimit = ints({0}), .attackEffect = u"fx", .afterEffect = 5};
  Npc expected = stored;
  expected.afterSpeed = 0;
  expected.afterEffect = 0;
  // The second record is the default one, so the round trip covers a file of more than one record.
  const Bytes dat = tableFile(2, DatBuilder().raw(stored.dat().bytes()).raw(Npc{}.dat().bytes()));
  EXPECT_EQ(encodeText(table, decodeBytes(table, dat)),
            tableFile(2, DatBuilder().raw(expected.dat().bytes()).raw(Npc{}.dat().bytes())));
}

// Encodes text lines and compares them with the binary of an Npc; fields are taken by position,
// not by key. [none] as the first list entry gives a single empty entry and drops the rest, while
// a later none stays literal text. Empty string entries are dropped, and blank integer entries are
// skipped. A level limit takes its first two values and fills a missing second value with 0.
TEST_F(NpcGroupTable, EncodesFieldsByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    Npc npc;
  };
  // 127 values, the most an integer list holds. The trailing semicolon leaves a blank last entry,
  // which is dropped.
  std::u16string many = u"class_limit={";
  for (int i = 1; i <= 127; ++i) many += widen(std::to_string(i)) + u";";
  many += u"}";
  const Case cases[] = {
      {"defaults", line(), {}},
      {"two entries", line({{7, u"texture_name={[a];[b]}"}}), {.textureName = strings({u"a", u"b"})}},
      {"none", line({{7, u"texture_name={[none]}"}}), {.textureName = strings({u""})}},
      {"none first", line({{7, u"texture_name={[none];[b]}"}}), {.textureName = strings({u""})}},
      {"none later", line({{7, u"texture_name={[a];[none]}"}}), {.textureName = strings({u"a", u"none"})}},
      {"empty entry dropped", line({{12, u"defense_sound1={[a];[];[b]}"}}),
       {.defenseSound1 = strings({u"a", u"b"})}},
      {"list without a key", line({{8, u"={[]}"}}), {}},
      {"integer list", line({{20, u"class_limit={3;4;5}"}}), {.classLimit = ints({3, 4, 5})}},
      {"odd integer entries", line({{22, u"property_list={1;; -2;x}"}}), {.propertyList = ints({1, -2, 0})}},
      {"127 values", line({{20, many}}), {.classLimit = ints(upTo(127))}},
      {"level limit of one value", line({{19, u"level_limit={5}"}}), {.levelLow = 5, .levelHigh = 0}},
      {"level limit behind a semicolon", line({{19, u"level_limit={;7}"}}), {.levelLow = 7, .levelHigh = 0}},
      {"level limit of three values", line({{19, u"level_limit={2;9;4}"}}), {.levelLow = 2, .levelHigh = 9}},
      {"fractions are stored", line({{4, u"npc_speed=55.25"}, {16, u"sound_random=0.5"}}),
       {.speed = 55.25f, .random = 0.5f}},
      {"strings", line({{5, u"class_name=[]"}, {6, u"mesh_name=[a b;c]"}, {17, u"attack_effect=[e]"}}),
       {.className = u"", .meshName = u"a b", .attackEffect = u"e"}},
      {"constant fields are not read",
       line({{1, u"x"}, {3, u"npc_name=[n]"}, {9, u"c=1"}, {10, u"c=2"}, {21, u"silhouette={[s]}"}}), {}},
      {"no end marker", line({}, 24), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each line is encoded alone, so the file must hold exactly one record.
    EXPECT_EQ(encodeText(table, c.line), tableFile(1, c.npc.dat()));
  }
}

// Each record carries a count that the data cannot back. 0x80 and 0xFF exceed the 127 that an
// integer list holds, 0x7F promises more values than follow, and a string list count of -1 is
// negative. Each decode must end with the single format message and write no text file.
TEST_F(NpcGroupTable, BadCountsEndTheDecode) {
  const Npc cases[] = {
      {.propertyList = Bytes{0x80}},
      {.classLimit = Bytes{0xFF, 1, 0, 0, 0}},
      {.classLimit = Bytes{0x7F, 1, 0, 0, 0}},  // 127 values promised, one there
      {.attackSound1 = DatBuilder().i32(-1).bytes()},
  };
  for (const Npc& c : cases) {
    writeFile(path(table.datName()), tableFile(1, c.dat()));
    // The reporter is reset so that each case's messages are checked on their own.
    reporter_ = {};
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"npcgrp.dat file format error"});
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

// Lines that cannot be stored: a list of more than 127 values, fields with too few values, and a
// line with too few tab fields. Each must give exactly one error and leave no dat file.
TEST_F(NpcGroupTable, LinesTheFormatCannotHoldEndTheEncode) {
  // 128 entries, one more than an integer list holds.
  std::u16string tooMany = u"property_list={";
  for (int i = 0; i < 128; ++i) tooMany += u"1;";
  tooMany += u"}";
  struct Case {
    std::u16string line;
    std::string error;
  };
  // line({}, 23) stops before c3attr. The error says 24 fields are needed, so npc_end is the only
  // optional field.
  const Case cases[] = {
      {line({{22, tooMany}}), "npcgrp.txt line 1: tab field 22 holds 128 values; an integer list holds at most 127"},
      {line({{20, u"={}"}}), "npcgrp.txt line 1: tab field 20 has too few values"},
      {line({{19, u"level_limit={;}"}}), "npcgrp.txt line 1: tab field 19 has too few values"},
      {line({{19, u"level_limit={}"}}), "npcgrp.txt line 1: tab field 19 has too few values"},
      {line({{4, u"=[]"}}), "npcgrp.txt line 1: tab field 4 has too few values"},
      {line({}, 23), "npcgrp.txt line 1: tab field 24 is missing (the line has 23 tab fields, 24 are needed)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeErrors(table, c.line), std::vector<std::string>{c.error});
    EXPECT_FALSE(exists(path(table.datName())));
  }
}

}  // namespace
}  // namespace datcodec::test
