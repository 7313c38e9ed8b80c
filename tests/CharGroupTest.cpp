/*
 * Checks the chargrp-fc table's decode and encode against records built field by field. A Pc holds
 * one record in the order its dat() writes the fields. kLine holds the tab fields that the default
 * Pc decodes to, and line() patches chosen fields to build expected output or input text. charFile
 * lays records end to end, then a 104-byte zero block and the trailer, with no count in front.
 * Decoding reads exactly fourteen records, while encoding writes one record for every line it
 * converts.
 */
#include <array>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Builds a list as the file stores it: an i32 count of entries, then each entry through sized().
// So strings({}) is a bare zero count, and strings({u""}) is a count of one followed by one empty
// string.
Bytes strings(std::initializer_list<std::u16string> entries) {
  DatBuilder b;
  b.i32(static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) b.sized(e);
  return b.bytes();
}

// One record; the defaults decode to kLine, and encoding kLine gives them back.
struct Pc {
  std::u16string faceIcon = u"icon.f";
  // Four numbers that the text never shows. RoundTripWritesTheConstants expects encoding to write
  // 1, 1, 1, 3 here whatever the decoded file held.
  std::array<int32_t, 4> afterIcon = {1, 1, 1, 3};
  std::u16string hairMesh = u"hm";
  std::u16string hairTexture = u"ht";
  std::u16string faceMesh = u"fm";
  std::array<std::u16string, 3> faceTexture = {u"ft1", u"ft2", u"ft3"};
  std::array<std::u16string, 4> meshes = {u"cm", u"lm", u"gm", u"fem"};    // chest, legs, gloves, feet
  std::array<std::u16string, 4> textures = {u"ct", u"lt", u"gt", u"fet"};  // the same order
  std::u16string attackEffect = u"ae";
  int32_t walk = 12;
  std::array<int32_t, 2> afterWalk = {3, 5};
  // Kept as raw list bytes so a case can give any number of entries, including none.
  Bytes attackSound = strings({u"as"});
  std::array<std::u16string, 5> defenseSound = {u"d1", u"d2", u"d3", u"d4", u"d5"};
  std::array<std::u16string, 3> damageSound = {u"x1", u"x2", u"x3"};
  // Five lists in the order of the text fields hand, 1hs, 2hs, dual and pole. The empty third list
  // decodes to {[]}, and the single empty entry of the fifth decodes to {[none]}. voice_sound_bow
  // has no bytes here and always decodes to [none].
  std::array<Bytes, 5> voices = {strings({u"vh"}), strings({u"v1"}), strings({}), strings({u"va", u"vb"}),
                                 strings({u""})};
  // Three numbers the text does not show, written back as 1, 0, 0 on encode.
  std::array<int32_t, 3> afterPole = {1, 0, 0};
  Bytes voiceFist = strings({u"vf"});

  // File order differs from text order. Meshes run chest, legs, gloves, feet, followed by all four
  // textures, while the text pairs each mesh with its texture and puts feet before gloves. The
  // attack sound list also comes before the defence sounds here, but after them in the text.
  Bytes dat() const {
    DatBuilder b;
    b.sized(faceIcon);
    for (int32_t v : afterIcon) b.i32(v);
    b.sized(hairMesh).sized(hairTexture).sized(faceMesh);
    for (const auto& s : faceTexture) b.sized(s);
    for (const auto& s : meshes) b.sized(s);
    for (const auto& s : textures) b.sized(s);
    b.sized(attackEffect).i32(walk);
    for (int32_t v : afterWalk) b.i32(v);
    // The list bytes already carry their own count, so they are appended unchanged.
    b.raw(attackSound);
    for (const auto& s : defenseSound) b.sized(s);
    for (const auto& s : damageSound) b.sized(s);
    for (const auto& v : voices) b.raw(v);
    for (int32_t v : afterPole) b.i32(v);
    return b.raw(voiceFist).bytes();
  }
};

// The 28 tab fields of the default record, index 0 unused.
const std::vector<std::u16string> kLine = {
    u"",
    u"pc_begin",
    u"class_name=[]",
    u"face_icon=[icon.f]",
    u"hair_mesh={[hm]}",
    u"hair_texture={[ht]}",
    u"face_mesh={[fm]}",
    u"face_texture={[ft1];[ft2];[ft3]}",
    u"chest_mesh=[cm]",
    u"chest_texture=[ct]",
    u"legs_mesh=[lm]",
    u"legs_texture=[lt]",
    u"feet_mesh=[fem]",
    u"feet_texture=[fet]",
    u"gloves_mesh=[gm]",
    u"gloves_texture=[gt]",
    u"attack_effect=[ae]",
    u"walkanimframe=12",
    u"defense_sound={[d1];[d2];[d3];[d4];[d5]}",
    u"attack_sound={[as]}",
    u"damage_sound={[x1];[x2];[x3]}",
    u"voice_sound_hand={[vh]}",
    u"voice_sound_1hs={[v1]}",
    u"voice_sound_2hs={[]}",
    u"voice_sound_dual={[va];[vb]}",
    u"voice_sound_pole={[none]}",
    u"voice_sound_bow={[none]}",
    u"voice_sound_fist={[vf]}",
    u"pc_end",
};

using Changes = std::vector<std::pair<int, std::u16string>>;

// Copies kLine, overwrites the fields named by index, and joins fields 1 through `fields` with
// tabs, ending in CRLF. Indices must lie in 1..28. line({}, 26) stops after voice_sound_bow,
// dropping voice_sound_fist and pc_end.
std::u16string line(const Changes& changes = {}, size_t fields = 28) {
  std::vector<std::u16string> f = kLine;
  for (const auto& [k, text] : changes) f[static_cast<size_t>(k)] = text;
  std::u16string s;
  for (size_t k = 1; k <= fields; ++k) s += (k > 1 ? u"\t" : u"") + f[k];
  return s + u"\r\n";
}

// The records, the 104 zero bytes and the trailer; no count.
Bytes charFile(const std::vector<Pc>& records) {
  // With no records the result is the 104 zero bytes plus the trailer, 117 bytes in all, so the
  // trailer is 13 bytes.
  DatBuilder b;
  for (const Pc& pc : records) b.raw(pc.dat());
  return b.raw(Bytes(104, 0)).trailer().bytes();
}

// `first`, then default records up to `total`.
std::vector<Pc> records(const Pc& first, size_t total = 14) {
  // The vector is filled with default records and only the first is replaced, so `total` must be
  // at least 1.
  std::vector<Pc> r(total);
  r[0] = first;
  return r;
}

std::u16string repeated(const std::u16string& text, int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) s += text;
  return s;
}

class CharGroupTable : public TableTest {
 protected:
  const TableSpec table = charGroupTable();
};

// Fourteen default records must decode to fourteen copies of the default line, with progress and
// status reported along the way.
TEST_F(CharGroupTable, DecodesExactlyFourteenRecords) {
  EXPECT_EQ(decodeBytes(table, charFile(std::vector<Pc>(14))), repeated(line(), 14));
  // Progress is reported before each record as the share done, truncated: 100 * 7 / 14 gives 50
  // and 100 * 13 / 14 gives 92. A final 0 follows the last record.
  EXPECT_EQ(reporter_.progress, (std::vector<int>{0, 7, 14, 21, 28, 35, 42, 50, 57, 64, 71, 78, 85, 92, 0}));
  EXPECT_EQ(reporter_.statuses, (std::vector<std::string>{"Decoding...", "Completed"}));

  // A fifteenth record is not read.
  EXPECT_EQ(decodeBytes(table, charFile(std::vector<Pc>(15))), repeated(line(), 14));
}

// Each case changes only the first of fourteen records, so only the first line may differ. Empty
// strings in single or fixed-count fields decode to [none]. In a list, a lone empty entry gives
// [none], while an empty entry among several gives [], and an empty list gives {[]}.
TEST_F(CharGroupTable, DecodesStringsAndLists) {
  struct Case {
    const char* name;
    Pc pc;
    Changes fields;
  };
  const Case cases[] = {
      {"empty middle face texture", {.faceTexture = {u"a", u"", u"c"}}, {{7, u"face_texture={[a];[none];[c]}"}}},
      {"empty single strings", {.faceIcon = u"", .meshes = {u"", u"lm", u"gm", u""}, .damageSound = {u"", u"", u""}},
       {{3, u"face_icon=[none]"}, {8, u"chest_mesh=[none]"}, {12, u"feet_mesh=[none]"},
        {20, u"damage_sound={[none];[none];[none]}"}}},
      {"empty defence sounds", {.defenseSound = {u"", u"d2", u"", u"d4", u""}},
       {{18, u"defense_sound={[none];[d2];[none];[d4];[none]}"}}},
      {"list shapes",
       {.attackSound = strings({}), .voices = {strings({u""}), strings({u"a", u""}), strings({u"a", u"b", u"c"}),
                                               strings({u"", u"b"}), strings({u"p"})}},
       {{19, u"attack_sound={[]}"},
        {21, u"voice_sound_hand={[none]}"},
        {22, u"voice_sound_1hs={[a];[]}"},
        {23, u"voice_sound_2hs={[a];[b];[c]}"},
        {24, u"voice_sound_dual={[];[b]}"},
        {25, u"voice_sound_pole={[p]}"}}},
      {"more than seven entries", {.voiceFist = strings({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"})},
       {{27, u"voice_sound_fist={[1];[2];[3];[4];[5];[6];[7];[8]}"}}},
      {"unshown numbers", {.afterIcon = {9, 9, 9, 9}, .walk = -4, .afterWalk = {0, 0}, .afterPole = {7, 7, 7}},
       {{17, u"walkanimframe=-4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Thirteen default lines follow the changed one, which shows the change stays inside its own
    // record.
    EXPECT_EQ(decodeBytes(table, charFile(records(c.pc))), line(c.fields) + repeated(line(), 13));
  }
}

TEST_F(CharGroupTable, FewerThanFourteenRecordsIsAFormatError) {
  Bytes truncated = charFile(std::vector<Pc>(14));
  // The 13 trailer bytes stay. The 108 bytes before them go, so the fourteenth record ends four
  // bytes short and no zero block follows.
  truncated.erase(truncated.end() - 13 - 104 - 4, truncated.end() - 13);  // the zero block and the record's last bytes
  const Bytes cases[] = {
      charFile(std::vector<Pc>(13)),
      charFile({}),
      truncated,
      DatBuilder().i32(0).trailer().bytes(),
  };
  for (const Bytes& dat : cases) {
    writeFile(path(table.datName()), dat);
    // The reporter is cleared so each case's messages are compared alone.
    reporter_ = {};
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"chargrp-fc.dat file format error"});
    // A format error writes no text file.
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

TEST_F(CharGroupTable, EncodesWithoutACount) {
  // No convertible line: the zero block and the trailer, 117 bytes.
  const Bytes empty = encodeText(table, u"// only a comment line here\r\n\r\n");
  // 104 zero bytes plus the 13-byte trailer.
  EXPECT_EQ(empty.size(), 117u);
  EXPECT_EQ(empty, charFile({}));

  // Every line is encoded, also past the fourteenth; decoding shows the first 14.
  reporter_ = {};
  std::vector<Pc> sixteen(16);
  // Each record's walk is set to its index, so any record read in the wrong place would show.
  for (size_t i = 0; i < sixteen.size(); ++i) sixteen[i].walk = static_cast<int32_t>(i);
  std::u16string text;
  std::u16string firstFourteen;
  for (size_t i = 0; i < sixteen.size(); ++i) {
    text += line({{17, u"walkanimframe=" + widen(std::to_string(i))}});
    // Snapshot of the text after the fourteenth line (index 13), which is what decoding should
    // later give back.
    if (i == 13) firstFourteen = text;
  }
  // All sixteen lines become records, with no count written in front of them.
  EXPECT_EQ(encodeText(table, text), charFile(sixteen));
  EXPECT_EQ(reporter_.statuses, (std::vector<std::string>{"Restoring...", "Completed"}));
  // Decoding the file just encoded stops after fourteen records and drops the last two.
  EXPECT_EQ(decodeBytes(table, readFile(path(table.datName()))), firstFourteen);
}

// Decoding and encoding again keeps the strings and lists. The numbers the text does not carry
// come back as constants, and an empty entry among several list entries is lost because it decodes
// to [].
TEST_F(CharGroupTable, RoundTripWritesTheConstants) {
  Pc stored{.faceIcon = u"", .afterIcon = {0, 2, 0, 0}, .faceTexture = {u"a", u"", u"c"}, .afterWalk = {9, 9},
            .attackSound = strings({u"", u"b"}), .afterPole = {0, 1, 1}};
  Pc expected = stored;
  expected.afterIcon = {1, 1, 1, 3};
  expected.afterWalk = {3, 5};
  expected.afterPole = {1, 0, 0};
  expected.attackSound = strings({u"b"});  // the empty entry among several is dropped
  EXPECT_EQ(encodeText(table, decodeBytes(table, charFile(records(stored)))), charFile(records(expected)));
}

// Fields are found by tab position, not by key: "k=" and an empty key still encode. [none] encodes
// as an empty string. A fixed-count field given fewer values is filled with empty strings, and
// surplus values are ignored. A single-string field takes its first value, cut at ';' with blanks
// kept. A line that ends after voice_sound_bow gives voice_sound_fist an empty list.
TEST_F(CharGroupTable, EncodesFieldsByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    Pc pc;
  };
  const Case cases[] = {
      {"defaults", line(), {}},
      {"three face textures with none", line({{7, u"face_texture={[a];[none];[c]}"}}),
       {.faceTexture = {u"a", u"", u"c"}}},
      {"two face textures", line({{7, u"face_texture={[a];[b]}"}}), {.faceTexture = {u"a", u"b", u""}}},
      {"extra face textures ignored", line({{7, u"face_texture={[a];[b];[c];[d]}"}}),
       {.faceTexture = {u"a", u"b", u"c"}}},
      {"four defence sounds", line({{18, u"defense_sound={[a];[b];[c];[d]}"}}),
       {.defenseSound = {u"a", u"b", u"c", u"d", u""}}},
      {"two damage sounds", line({{20, u"damage_sound={[none];[b]}"}}), {.damageSound = {u"", u"b", u""}}},
      {"single string takes its first token", line({{4, u"hair_mesh={[a];[b]}"}, {9, u"chest_texture=[]"}}),
       {.hairMesh = u"a", .textures = {u"", u"lt", u"gt", u"fet"}}},
      {"meshes and textures by position",
       line({{8, u"k=[1]"}, {10, u"k=[2]"}, {14, u"k=[3]"}, {12, u"k=[4]"}, {9, u"k=[5]"}, {11, u"k=[6]"},
             {15, u"k=[7]"}, {13, u"k=[8]"}}),
       {.meshes = {u"1", u"2", u"3", u"4"}, .textures = {u"5", u"6", u"7", u"8"}}},
      {"a string is cut, its blanks stay", line({{16, u"attack_effect=[ a b;c]"}}), {.attackEffect = u" a b"}},
      {"list of none", line({{19, u"attack_sound={[none]}"}}), {.attackSound = strings({u""})}},
      {"empty list", line({{19, u"attack_sound={[]}"}}), {.attackSound = strings({})}},
      {"list of two", line({{19, u"attack_sound={[a];[b]}"}}), {.attackSound = strings({u"a", u"b"})}},
      {"list with an empty entry", line({{21, u"voice_sound_hand={[a];[];[b]}"}}),
       {.voices = {strings({u"a", u"b"}), strings({u"v1"}), strings({}), strings({u"va", u"vb"}), strings({u""})}}},
      {"list without a key", line({{19, u"={[]}"}}), {.attackSound = strings({})}},
      {"constant fields are not read", line({{1, u"x"}, {2, u"class_name=[c]"}, {26, u"voice_sound_bow={[b]}"}}), {}},
      {"line ends after voice_sound_bow", line({}, 26), {.voiceFist = strings({})}},
      {"no end marker", line({}, 27), {}},
  };
  // Each line is one record, so the expected file holds just that record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line), charFile({c.pc}));
  }
}

// A fixed-count field with too few values ends the encode with one message and writes no file.
// Face texture needs at least two values, defence sound four and damage sound two. An empty braced
// list gives a single-string field no value at all, unlike a bare [], and "=[]" leaves
// walkanimframe without a number. The line must reach tab field 26 even though that field's
// contents are not read.
TEST_F(CharGroupTable, MissingStringsEndTheEncode) {
  struct Case {
    std::u16string line;
    std::string error;
  };
  const Case cases[] = {
      {line({{7, u"face_texture={[a]}"}}), "chargrp-fc.txt line 1: tab field 7 has too few values"},
      {line({{18, u"defense_sound={[a];[b];[c]}"}}), "chargrp-fc.txt line 1: tab field 18 has too few values"},
      {line({{20, u"damage_sound={[a]}"}}), "chargrp-fc.txt line 1: tab field 20 has too few values"},
      {line({{4, u"={[]}"}}), "chargrp-fc.txt line 1: tab field 4 has too few values"},
      {line({{17, u"=[]"}}), "chargrp-fc.txt line 1: tab field 17 has too few values"},
      {line({}, 25), "chargrp-fc.txt line 1: tab field 26 is missing (the line has 25 tab fields, 26 are needed)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeErrors(table, c.line), std::vector<std::string>{c.error});
    // An encode that ends on an error leaves no .dat file behind.
    EXPECT_FALSE(exists(path(table.datName())));
  }
}

}  // namespace
}  // namespace datcodec::test
