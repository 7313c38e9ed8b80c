/*
 * Tests the armour group table by building each record's bytes field by field with ArmorRecord and
 * comparing them with the decoded text line and the encoded file. Each test starts from the
 * default record, whose bytes decode to kLine and encode back from it, and changes only the fields
 * it tests. Beyond the round trip, the tests check that lists are placed by position, that hidden
 * fields are dropped on decode and written back as fixed values, how enum misses are reported, and
 * that short lines or damaged files end the run.
 */
#include <algorithm>
#include <array>

#include "ItemGroupTestSupport.h"

namespace datcodec::test {
namespace {

using Strings = std::vector<std::u16string>;

// One armour record, field by field in file order.
struct ArmorRecord {
  // Defaults that encode reproduces from kLine: tag, unknown12 and unknown13 come back as 1 and
  // the other unknowns as 0.
  int32_t tag = 1, objectId = 3001, dropType = 3, dropAnimType = 4, dropRadius = 5, dropHeight = 6, unknown2 = 0;
  std::u16string dropMesh = u"dm", dropTexture = u"dt", icon2 = u"", icon3 = u"";
  int32_t unknown8 = 0, unknown9 = 0;
  std::u16string icon1 = u"icon.mail";
  int32_t durability = 15, weight = 8000, material = 19, crystallizable = 1, c3Attr1 = 19, bodyPart = 10;
  // Each of the 28 lists holds one entry "f" plus its own file field number, so kLine shows which
  // key reads which field; for example melf_mesh={[f33]} is file field 33, index 12.
  std::array<Strings, 28> lists = [] {  // file fields 21 to 48, each holding its own field number
    std::array<Strings, 28> l;
    for (int i = 0; i < 28; ++i) {
      std::u16string entry = u"f";
      appendAscii(entry, std::to_string(21 + i));
      l[static_cast<size_t>(i)] = {entry};
    }
    return l;
  }();
  int32_t unknown10 = 0, unknown11 = 0, unknown12 = 1;
  std::u16string npcMesh = u"npc.m";
  int32_t unknown13 = 1;
  std::u16string npcTexture = u"npc.t", attackEffect = u"";
  Strings itemSound = {u"s1", u"s2"};
  std::u16string dropSound = u"", equipSound = u"eq";
  int32_t armorType = 2, crystalType = 1, avoidModify = -2, physicalDefense = 62, magicalDefense = 63, mpBonus = 64;

  // Fields are written in file order, which is not the line's order: icon2 comes before unknown8
  // and unknown9, icon3 after them, and icon1 last. Each list is an int32 count followed by that
  // many sized strings.
  DatBuilder bytes() const {
    DatBuilder b;
    const auto list = [&b](const Strings& entries) {
      b.i32(static_cast<int32_t>(entries.size()));
      for (const auto& e : entries) b.sized(e);
    };
    b.i32(tag).i32(objectId).i32(dropType).i32(dropAnimType).i32(dropRadius).i32(dropHeight).i32(unknown2);
    b.sized(dropMesh).sized(dropTexture).sized(icon2).i32(unknown8).i32(unknown9).sized(icon3).sized(icon1);
    b.i32(durability).i32(weight).i32(material).i32(crystallizable).i32(c3Attr1).i32(bodyPart);
    for (const Strings& l : lists) list(l);
    b.i32(unknown10).i32(unknown11).i32(unknown12).sized(npcMesh).i32(unknown13).sized(npcTexture).sized(attackEffect);
    list(itemSound);
    b.sized(dropSound).sized(equipSound).i32(armorType).i32(crystalType);
    b.i32(avoidModify).i32(physicalDefense).i32(magicalDefense).i32(mpBonus);
    return b;
  }
};

// With the default record, body part 10 shows as chest, armour type 2 as heavy, material 19 as
// leather and crystal type 1 as d. Empty sized strings show as [none].
const std::u16string kLine =
    u"item_begin\tobject_id=3001\tobject_name=[]\tbody_part={chest}\tdrop_type=3\tdrop_anim_type=4\tdrop_radius=5\t"
    u"drop_height=6\tdrop_mesh={[dm]}\tdrop_texture={[dt]}\ticon={[icon.mail]}\t"
    u"mfighter_mesh={[f21]}\tmfighter_texture={[f22]}\tffighter_mesh={[f23]}\tffighter_texture={[f24]}\t"
    u"mmagic_mesh={[f37]}\tmmagic_texture={[f38]}\tfmagic_mesh={[f39]}\tfmagic_texture={[f40]}\t"
    u"melf_mesh={[f33]}\tmelf_texture={[f34]}\tfelf_mesh={[f35]}\tfelf_texture={[f36]}\t"
    u"mdarkelf_mesh={[f25]}\tmdarkelf_texture={[f26]}\tfdarkelf_mesh={[f27]}\tfdarkelf_texture={[f28]}\t"
    u"mdwarf_mesh={[f29]}\tmdwarf_texture={[f30]}\tfdwarf_mesh={[f31]}\tfdwarf_texture={[f32]}\t"
    u"morc_mesh={[f41]}\tmorc_texture={[f42]}\tforc_mesh={[f43]}\tforc_texture={[f44]}\t"
    u"mshaman_mesh={[f45]}\tmshaman_texture={[f46]}\tfshaman_mesh={[f47]}\tfshaman_texture={[f48]}\t"
    u"npc_mesh={[npc.m]}\tnpc_texture={[npc.t]}\tcrystallizable=1\titem_sound={[s1];[s2]}\tdrop_sound=[none]\t"
    u"equip_sound=[eq]\tattack_effect=[none]\tarmor_type=heavy\tweight=8000\tmaterial_type=leather\tcrystal_type=d\t"
    u"avoid_modify=-2\tdurability=15\tphysical_defense=62\tmagical_defense=63\tmp_bonus=64\tc3_attr1=19\t"
    u"item_end\r\n";

class ArmorGroupTable : public TableTest {
 protected:
  const TableSpec table = armorGroupTable();
};

TEST_F(ArmorGroupTable, DecodesItsLineAndEncodesItBack) {
  const ArmorRecord r;
  EXPECT_EQ(decodeBytes(table, tableFile(1, r.bytes())), kLine);
  EXPECT_EQ(encodeText(table, kLine), tableFile(1, r.bytes()));
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(ArmorGroupTable, ListsGoToTheirFileFieldsByPosition) {
  struct Case {
    const char* name;
    std::initializer_list<std::u16string> fields;
    std::vector<std::pair<int, Strings>> lists;  // file field, entries
  };
  // The keys are not read, so swapping two keys only swaps which file fields receive their values.
  // {[]} gives an empty list, {[none]} one empty entry, and an empty [] beside other entries is
  // dropped.
  const Case cases[] = {
      {"elf mesh is the thirteenth list", {u"melf_mesh={[a];[b]}"}, {{33, {u"a", u"b"}}}},
      {"magic texture is the eighteenth", {u"mmagic_texture={[x]}"}, {{38, {u"x"}}}},
      {"keys are not read", {u"mdwarf_mesh={[f21]}", u"mfighter_mesh={[f29]}"}, {{21, {u"f29"}}, {29, {u"f21"}}}},
      {"shapes of lists",
       {u"fshaman_texture={[]}", u"forc_mesh={[none]}", u"morc_texture={[];[b]}",
        u"mshaman_mesh={[1];[2];[3];[4];[5];[6];[7];[8];[9]}"},
       {{48, {}}, {43, {u""}}, {42, {u"b"}}, {45, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmorRecord r;
    // Field numbers start at 21, so field 33 goes to lists[12].
    for (const auto& [field, entries] : c.lists) r.lists[static_cast<size_t>(field - 21)] = entries;
    EXPECT_EQ(encodeText(table, withFields(kLine, c.fields)), tableFile(1, r.bytes()));
  }
}

TEST_F(ArmorGroupTable, StringsIconsAndHiddenFields) {
  ArmorRecord r;
  r.icon1 = u"";
  r.icon2 = u"b";
  r.dropMesh = r.dropTexture = r.npcMesh = r.npcTexture = r.attackEffect = r.equipSound = u"";
  r.itemSound = {u""};
  r.unknown8 = 8;
  r.unknown9 = 9;
  r.unknown10 = 10;
  r.unknown11 = 11;
  r.unknown12 = 12;
  r.unknown13 = 13;
  r.tag = 7;
  r.unknown2 = 2;
  const std::u16string text = decodeBytes(table, tableFile(1, r.bytes()));
  // Decoding checks none of the hidden fields, so tag 7 and nonzero unknowns give no message.
  EXPECT_TRUE(reporter_.messages.empty());  // nothing is tested on decoding
  EXPECT_EQ(text, withFields(kLine, {u"icon={[none];[b]}", u"drop_mesh={[none]}", u"drop_texture={[none]}",
                                     u"npc_mesh={[none]}", u"npc_texture={[none]}", u"attack_effect=[none]",
                                     u"equip_sound=[none]", u"item_sound={[none]}"}));
  // The hidden fields do not reach the text, so encode writes 0 for the unknowns and 1 for tag,
  // unknown12 and unknown13.
  ArmorRecord back = r;
  back.unknown8 = back.unknown9 = back.unknown10 = back.unknown11 = back.unknown2 = 0;
  back.unknown12 = back.unknown13 = back.tag = 1;
  EXPECT_EQ(encodeText(table, text), tableFile(1, back.bytes()));

  // The icon entries fill icon1, icon2 and icon3 in that order. In the second case the fourth
  // entry, [d], is dropped.
  ArmorRecord moved;
  moved.icon1 = u"x";
  moved.icon2 = u"c";
  EXPECT_EQ(encodeText(table, withField(kLine, u"icon={[x];[c]}")), tableFile(1, moved.bytes()));
  ArmorRecord three;
  three.icon1 = u"x";
  three.icon2 = u"b";
  three.icon3 = u"c";
  EXPECT_EQ(encodeText(table, withField(kLine, u"icon={[x];[b];[c];[d]}")), tableFile(1, three.bytes()));
}

TEST_F(ArmorGroupTable, BodyPartNamesWithASemicolon) {
  struct Case {
    int32_t value;
    const char16_t* field;
  };
  // A body part name may itself hold a semicolon inside the braces; value 1 decodes to rear;lear
  // as a single name and encodes back to 1.
  const Case cases[] = {{1, u"body_part={rear;lear}"}, {4, u"body_part={rfinger;lfinger}"}, {15, u"body_part={hair}"}};
  for (const Case& c : cases) {
    ArmorRecord r;
    r.bodyPart = c.value;
    const std::u16string line = withField(kLine, c.field);
    EXPECT_EQ(decodeBytes(table, tableFile(1, r.bytes())), line);
    EXPECT_EQ(encodeText(table, line), tableFile(1, r.bytes()));
  }
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(ArmorGroupTable, EnumerationMisses) {
  ArmorRecord r;
  r.material = 0;
  r.bodyPart = 2;
  r.armorType = 4;
  r.crystalType = 6;
  const std::u16string text = decodeBytes(table, tableFile(1, r.bytes()));
  // Each miss is reported with its enum group number (material 0, body part 4, armour type 6,
  // crystal type 3) and an empty name, and the field is shown empty.
  EXPECT_EQ(reporter_.messages,
            (std::vector<std::string>{"Unknown type! group=0 type=0 str= ", "Unknown type! group=4 type=2 str= ",
                                      "Unknown type! group=6 type=4 str= ", "Unknown type! group=3 type=6 str= "}));
  EXPECT_EQ(text, withFields(kLine, {u"material_type=", u"body_part={}", u"armor_type=", u"crystal_type="}));
  reporter_.messages.clear();
  ArmorRecord zeros;
  zeros.material = zeros.bodyPart = zeros.armorType = zeros.crystalType = 0;
  // On encode, a name that is not found writes 0 and is reported with the text it had. Rear alone
  // is not a name, and Heavy misses because of its case.
  EXPECT_EQ(encodeText(table, withFields(text, {u"body_part={rear}", u"armor_type=Heavy"})),
            tableFile(1, zeros.bytes()));
  EXPECT_EQ(reporter_.messages,
            (std::vector<std::string>{"Unknown type! group=0 type=0 str= ", "Unknown type! group=4 type=0 str=rear ",
                                      "Unknown type! group=6 type=0 str=Heavy ", "Unknown type! group=3 type=0 str= "}));
}

TEST_F(ArmorGroupTable, TheLineNeedsFieldsUpToC3Attr1) {
  // Without item_end the line still encodes to the same bytes.
  const std::u16string withoutEnd = kLine.substr(0, kLine.find(u"\titem_end"));
  EXPECT_EQ(encodeText(table, withoutEnd), tableFile(1, ArmorRecord{}.bytes()));

  const Bytes old = {9};
  writeFile(path("armorgrp-fc.dat"), old);
  // A line without c3_attr1, or with an icon list of no entries, ends the run with an error. The
  // earlier .dat file is left untouched.
  for (const std::u16string& line : {withoutField(withoutEnd, u"c3_attr1"), withField(kLine, u"icon={[]}")}) {
    writeFile(path("armorgrp-fc.txt"), utf16File(line));
    EXPECT_EQ(encode(table), RunOutcome::Ended);
  }
  EXPECT_EQ(reporter_.errors.size(), 2u);
  EXPECT_EQ(readFile(path("armorgrp-fc.dat")), old);
}

TEST_F(ArmorGroupTable, BadRecordsGiveTheFormatMessage) {
  ArmorRecord negative;
  const Bytes whole = tableFile(1, negative.bytes());
  Bytes bad = whole;
  // The count of the item_sound list: after npc.t, attack_effect.
  const Bytes marker = DatBuilder().i32(0).i32(2).sized(u"s1").bytes();
  const auto at = std::search(bad.begin(), bad.end(), marker.begin(), marker.end()) - bad.begin() + 4;
  // Sets the count's high byte to 0x80, which makes the little-endian int32 negative.
  bad[static_cast<size_t>(at + 3)] = 0x80;
  // Keeps all but the last 15 bytes of the whole file and appends the package trailer, so the
  // record ends early.
  const Bytes cut = [&] {
    Bytes b(whole.begin(), whole.end() - 15);
    b.insert(b.end(), std::begin(kPackageTrailer), std::end(kPackageTrailer));
    return b;
  }();
  // Both the negative count and the cut record end the decode with the file format error message.
  for (const Bytes& dat : {bad, cut}) {
    writeFile(path("armorgrp-fc.dat"), dat);
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages.back(), "armorgrp-fc.dat file format error");
  }
}

}  // namespace
}  // namespace datcodec::test
