/*
 * Tests the etc-item table: EtcRecord builds one binary record field by field, tableFile wraps
 * records in a dat file, decodeBytes turns that into one tab-separated line and encodeText turns
 * the line back into bytes. The cases cover how string fields and the optional second drop texture
 * show, that encoding takes fields by position and parses loose numbers, that fixed fields are
 * reported yet rewritten as defaults, names missing from this table's own lists, and short lines
 * or records that end the run without writing output.
 */
#include "ItemGroupTestSupport.h"

namespace datcodec::test {
namespace {

// One etc-item record, field by field in file order.
struct EtcRecord {
  // The defaults are the values behind kLine: material 19 is leather, consume 2
  // consume_type_stackable, etcItem 3 potion and crystal 5 s, and the tag and unknown fields hold
  // the values that decode without a message.
  int32_t tag = 2, objectId = 1001, dropType = 3, dropAnimType = 4, dropRadius = 5, dropHeight = 6, unknown2 = 0;
  std::u16string dropMesh = u"drop.mesh", dropTexture = u"drop.tex";
  int32_t unknown3a = 0, unknown3b = 0;
  std::u16string dropTexture2 = u"";
  int32_t unknown4 = 0;
  std::u16string icon = u"icon.potion";
  int32_t durability = -1, weight = 120, material = 19, unknown5 = 0, c3NewVar = 7, unknown6 = 1;
  std::u16string mesh = u"m";
  int32_t unknown7 = 1;
  std::u16string texture = u"t", dropSound = u"ds", equipSound = u"es";
  int32_t consume = 2, etcItem = 3, crystal = 5;

  DatBuilder bytes() const {
    DatBuilder b;
    b.i32(tag).i32(objectId).i32(dropType).i32(dropAnimType).i32(dropRadius).i32(dropHeight).i32(unknown2);
    b.sized(dropMesh).sized(dropTexture).i32(unknown3a).i32(unknown3b).sized(dropTexture2).i32(unknown4);
    b.sized(icon).i32(durability).i32(weight).i32(material).i32(unknown5).i32(c3NewVar).i32(unknown6);
    b.sized(mesh).i32(unknown7).sized(texture).sized(dropSound).sized(equipSound);
    b.i32(consume).i32(etcItem).i32(crystal);
    return b;
  }
};

// The line's field order differs from the record's (etcitem_type comes before weight), the empty
// second drop texture adds no token to drop_texture, and object_name and crystallizable are shown
// as constants.
const std::u16string kLine =
    u"item_begin\tobject_id=1001\tobject_name=[]\tdrop_type=3\tdrop_anim_type=4\tdrop_radius=5\tdrop_height=6\t"
    u"drop_mesh={[drop.mesh]}\tdrop_texture={[drop.tex]}\ticon={[icon.potion]}\tmesh={[m]}\ttexture={[t]}\t"
    u"crystallizable=0\tdrop_sound=[ds]\tequip_sound=[es]\tetcitem_type=potion\tweight=120\t"
    u"consume_type=consume_type_stackable\tmaterial_type=leather\tcrystal_type=s\tdurability=-1\tc3_newvar=7\t"
    u"item_end\r\n";

class EtcItemGroupTable : public TableTest {
 protected:
  const TableSpec table = etcItemGroupTable();
};

TEST_F(EtcItemGroupTable, DecodesItsLineAndEncodesItBack) {
  const EtcRecord r;
  EXPECT_EQ(decodeBytes(table, tableFile(1, r.bytes())), kLine);
  EXPECT_TRUE(reporter_.messages.empty());
  EXPECT_EQ(encodeText(table, kLine), tableFile(1, r.bytes()));
}

TEST_F(EtcItemGroupTable, EmptyStringsAndTheSecondDropTexture) {
  struct Case {
    const char* name;
    EtcRecord record;
    std::u16string fields;  // the string fields of the line, drop_mesh to equip_sound
  };
  EtcRecord allEmpty;
  allEmpty.dropMesh = allEmpty.dropTexture = allEmpty.icon = allEmpty.mesh = allEmpty.texture = u"";
  allEmpty.dropSound = allEmpty.equipSound = u"";
  EtcRecord both;
  both.dropTexture = u"a";
  both.dropTexture2 = u"b";
  EtcRecord secondOnly;
  secondOnly.dropTexture = u"";
  secondOnly.dropTexture2 = u"b";
  // Empty strings all show as [none]; a second drop texture adds a second token, and an empty
  // first one before it shows as [none] rather than being left out.
  const Case cases[] = {
      {"all empty", allEmpty,
       u"drop_mesh={[none]}\tdrop_texture={[none]}\ticon={[none]}\tmesh={[none]}\ttexture={[none]}\t"
       u"crystallizable=0\tdrop_sound=[none]\tequip_sound=[none]"},
      {"two drop textures", both,
       u"drop_mesh={[drop.mesh]}\tdrop_texture={[a];[b]}\ticon={[icon.potion]}\tmesh={[m]}\ttexture={[t]}\t"
       u"crystallizable=0\tdrop_sound=[ds]\tequip_sound=[es]"},
      {"second drop texture only", secondOnly,
       u"drop_mesh={[drop.mesh]}\tdrop_texture={[none];[b]}\ticon={[icon.potion]}\tmesh={[m]}\ttexture={[t]}\t"
       u"crystallizable=0\tdrop_sound=[ds]\tequip_sound=[es]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string text = decodeBytes(table, tableFile(1, c.record.bytes()));
    EXPECT_NE(text.find(c.fields), std::u16string::npos) << toUtf8(text);
    EXPECT_EQ(encodeText(table, text), tableFile(1, c.record.bytes()));
  }
}

TEST_F(EtcItemGroupTable, EncodesFieldsByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    EtcRecord record;
  };
  EtcRecord threeTextures;
  threeTextures.dropTexture = u"a";
  threeTextures.dropTexture2 = u"b";
  EtcRecord firstStrings;
  firstStrings.icon = u"x";
  firstStrings.dropMesh = u"p";
  firstStrings.mesh = u"q";
  firstStrings.texture = u"r";
  EtcRecord numbers;
  numbers.weight = 12;
  numbers.durability = 0;
  numbers.c3NewVar = -7;
  numbers.objectId = 0;
  EtcRecord names;
  names.material = 52;
  names.consume = 0;
  names.etcItem = 15;
  names.crystal = 0;
  EtcRecord noneWords;
  noneWords.dropTexture = u"";
  noneWords.dropTexture2 = u"";
  noneWords.dropSound = u"";
  EtcRecord sounds;
  sounds.dropSound = u"x;y {z}";
  sounds.equipSound = u"{c};d";
  EtcRecord swapped;
  swapped.weight = -1;
  swapped.durability = 120;
  // Encoding reads each tab field by its place: a third drop texture and later tokens of other
  // strings are dropped, numbers take their leading digits after any spaces or else 0 ("12abc" is
  // 12, "" and "abc" are 0, "  -7" is -7), object_name and crystallizable are ignored, and
  // swapping the values under two keys swaps the numbers written.
  const Case cases[] = {
      {"third drop texture dropped", withField(kLine, u"drop_texture={[a];[b];[c]}"), threeTextures},
      {"only the first of the other strings",
       withFields(kLine, {u"icon={[x];[y]}", u"drop_mesh={[p];[y]}", u"mesh={[q];[y]}", u"texture={[r];[y]}"}),
       firstStrings},
      {"integers", withFields(kLine, {u"weight=12abc", u"durability=", u"c3_newvar=  -7", u"object_id=abc"}), numbers},
      {"names", withFields(kLine, {u"material_type=horn", u"consume_type=consume_type_normal",
                                   u"etcitem_type=ch3type2", u"crystal_type=none"}),
       names},
      {"none words", withFields(kLine, {u"drop_texture={[none];[none]}", u"drop_sound=[none]"}), noneWords},
      {"sounds keep ; and braces", withFields(kLine, {u"drop_sound=[x;y {z}]", u"equip_sound=[{c};d]"}), sounds},
      {"ignored constants", withFields(kLine, {u"object_name=[Anything]", u"crystallizable=1"}), EtcRecord{}},
      {"keys are not read", withFields(kLine, {u"weight=-1", u"durability=120"}), swapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line), tableFile(1, c.record.bytes()));
    EXPECT_TRUE(reporter_.messages.empty()) << reporter_.messages.front();
  }
}

TEST_F(EtcItemGroupTable, FixedFieldsAreTestedAndWrittenBack) {
  EtcRecord odd;
  odd.tag = 0;
  odd.unknown2 = 9;
  odd.unknown3a = 1;
  odd.unknown3b = -1;
  odd.unknown4 = 4;
  odd.unknown5 = 5;
  odd.unknown6 = 6;
  odd.unknown7 = 7;
  const std::u16string text = decodeBytes(table, tableFile(1, odd.bytes()));
  EXPECT_EQ(text, kLine);
  EXPECT_EQ(reporter_.messages, (std::vector<std::string>{"unknown1 ", "unknown2 ", "unknown3[0] ", "unknown3[1] "}));
  // Eight fixed fields hold odd values but only four messages come, the decoded line is unchanged,
  // and encoding writes every fixed field back with its default.
  EXPECT_EQ(encodeText(table, text), tableFile(1, EtcRecord{}.bytes()));
}

TEST_F(EtcItemGroupTable, NamesNotInItsOwnTables) {
  EtcRecord r;
  r.material = 33;  // named in the shared material list, not in this table's
  r.consume = 1;
  r.etcItem = 4;
  r.crystal = 6;
  // Decoding leaves each missed field empty and reports in record order: material, consume,
  // etc-item, crystal.
  const std::u16string text = decodeBytes(table, tableFile(1, r.bytes()));
  const std::vector<std::string> misses = {"Unknown material_type", "Unknown consume_type", "Unknown etcitem_type",
                                           "Unknown crystal_type"};
  EXPECT_EQ(reporter_.messages, misses);
  EXPECT_EQ(text, withFields(kLine, {u"etcitem_type=", u"consume_type=", u"material_type=", u"crystal_type="}));

  reporter_.messages.clear();
  EtcRecord zeros;
  zeros.material = zeros.consume = zeros.etcItem = zeros.crystal = 0;
  // Names must match by case and come from this table's lists, so all four miss, each is written
  // as 0, and the same four messages come in the same order.
  EXPECT_EQ(encodeText(table, withFields(kLine, {u"etcitem_type=Potion", u"consume_type=consume_type_x",
                                                 u"material_type=cotton", u"crystal_type=S"})),
            tableFile(1, zeros.bytes()));
  EXPECT_EQ(reporter_.messages, misses);
}

TEST_F(EtcItemGroupTable, AFieldWithoutItsKeyEndsTheLineBeforeAnyNameIsLookedUp) {
  // Every value of the line is taken before the names are looked up, so a
  // field that lacks its key ends the run without the names' messages.
  const std::u16string unknownNames = withFields(kLine, {u"etcitem_type=Potion", u"consume_type=x",
                                                         u"material_type=cotton", u"crystal_type=S"});
  for (const char16_t* keyless : {u"object_id", u"drop_height", u"icon", u"equip_sound", u"durability",
                                        u"c3_newvar"}) {
    SCOPED_TRACE(toUtf8(keyless));
    reporter_ = {};
    std::u16string line = unknownNames;
    // The +1 steps past the tab; everything up to the next tab, key and value alike, becomes
    // "=[]".
    const size_t at = line.find(std::u16string(u"\t") + keyless + u"=") + 1;
    line.replace(at, line.find(u'\t', at) - at, u"=[]");
    writeFile(path("etcitemgrp.txt"), utf16File(line));
    EXPECT_EQ(encode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, reporter_.errors);
    EXPECT_EQ(reporter_.errors.size(), 1u);
  }
}

TEST_F(EtcItemGroupTable, EveryNameComesBackToItsValue) {
  // Every material this table names; 33, 37, 38 and 46, which the shared material list names, are
  // left out because they miss here.
  const int32_t materials[] = {1, 2, 3, 4, 6, 8, 13, 14, 17, 18, 19, 23, 47, 48, 49, 50, 51, 52, 53};
  const int32_t etcItems[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const int32_t consumes[] = {0, 2, 3};
  DatBuilder records;
  int32_t count = 0;
  for (size_t i = 0; i < std::size(materials); ++i) {
    EtcRecord r;
    r.material = materials[i];
    // The lists are cycled with i so that every etc-item, consume and crystal value appears among
    // the 19 records.
    r.etcItem = etcItems[i % std::size(etcItems)];
    r.consume = consumes[i % 3];
    r.crystal = static_cast<int32_t>(i % 6);
    records.raw(r.bytes().bytes());
    ++count;
  }
  const Bytes dat = tableFile(count, records);
  EXPECT_EQ(encodeText(table, decodeBytes(table, dat)), dat);
  EXPECT_TRUE(reporter_.messages.empty()) << reporter_.messages.front();
}

TEST_F(EtcItemGroupTable, ShortLinesAndRecordsEndTheRun) {
  // A .dat holding 1 2 3 is written first so the last check shows that no failed encode replaced
  // it.
  writeFile(path("etcitemgrp.dat"), Bytes{1, 2, 3});
  const std::u16string withoutEnd = kLine.substr(0, kLine.find(u"\titem_end"));
  std::u16string noWeightKey = kLine;
  // Replacing the 10 characters "weight=120" with "=" leaves a field with neither key nor value.
  noWeightKey.replace(kLine.find(u"weight=120"), 10, u"=");
  // 22 tab fields (item_end is needed); a first drop texture missing; a field without even its key.
  for (const std::u16string& line : {withoutEnd, withField(kLine, u"drop_texture={[]}"), noWeightKey}) {
    writeFile(path("etcitemgrp.txt"), utf16File(line));
    EXPECT_EQ(encode(table), RunOutcome::Ended) << toUtf8(line);
  }
  // Each of the three lines gives exactly one error.
  EXPECT_EQ(reporter_.errors.size(), 3u);
  EXPECT_EQ(readFile(path("etcitemgrp.dat")), (Bytes{1, 2, 3}));

  const Bytes whole = tableFile(1, EtcRecord{}.bytes());
  // Cuts 13 + 4 bytes and appends kPackageTrailer again, leaving the record one int32 short before
  // the trailer so the decode ends with a format error.
  Bytes cut(whole.begin(), whole.end() - 13 - 4);  // the last int32 is missing
  cut.insert(cut.end(), std::begin(kPackageTrailer), std::end(kPackageTrailer));
  writeFile(path("etcitemgrp.dat"), cut);
  EXPECT_EQ(decode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.messages.back(), "etcitemgrp.dat file format error");
}

}  // namespace
}  // namespace datcodec::test
