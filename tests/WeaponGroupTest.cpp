/*
 * Checks that the weapon group table turns one binary record into one tab line and back again.
 * WeaponRecord writes a record's bytes in file order. tableFile wraps those bytes as a table file,
 * and decodeBytes and encodeText convert between that file and text. roundTrip decodes a record,
 * checks chosen fields of the line by key through fieldOf, then encodes the line and compares the
 * result with an expected record. The expected record may differ from the input wherever the text
 * form loses or reorders data. The last tests write files to the fixture folder and run encode or
 * decode to see which lines and byte counts end the run.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "ItemGroupTestSupport.h"

namespace datcodec::test {
namespace {

using Strings = std::vector<std::u16string>;

// Writes the entry count as an i32 and then each entry through sized; an empty list gives only a
// count of 0. It returns the same builder so calls can nest, and in bytes() the innermost call
// (mesh) is written first.
DatBuilder& list(DatBuilder& b, const Strings& entries) {
  b.i32(static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) b.sized(e);
  return b;
}

// One weapon record, field by field in file order. Every number differs, so a
// field in the wrong place shows.
struct WeaponRecord {
  int32_t tag = 0, objectId = 2001, dropType = 3, dropAnimType = 4, dropRadius = 5, dropHeight = 6, unknown2 = 0;
  std::u16string dropMesh = u"dm", dropTexture = u"dt";
  // These four start empty, so the default line shows a single entry in icon, drop_mesh and
  // drop_texture.
  std::u16string icon2, dropMesh2, dropTexture2, icon3, icon1 = u"icon.sword";
  int32_t durability = 11, weight = 1500, material = 8, crystallizable = 1, c3Attr1 = 13, bodyPart = 7, animation = 15;
  Strings mesh = {u"sword.m"}, texture = {u"sword.t1", u"sword.t2"}, itemSound = {};
  std::u16string dropSound = u"snd.drop", equipSound = u"snd.equip", projectile = u"";
  int32_t randomDamage = 10, physicalDamage = 24, magicalDamage = 17, weaponType = 1, crystalType = 2;
  int32_t critical = 8, hitModify = -1, avoidModify = 0, shieldDefense = 19, shieldDefenseRate = 20;
  int32_t attackSpeed = 379, mpConsume = 22, soulshot = 2, spiritshot = 3, curvature = 1000;
  std::u16string effectC = u"";
  std::optional<std::u16string> effectText = u"fx";  // else the number below
  float effectValue = 0;
  float attr2 = 1.25f, attr3 = 0, attr4 = 0, attr5 = -3.5f;
  std::u16string rangeText = u"r";  // when attr3 is 0
  float rangeValue = 0;             // else
  float attr6 = 6, attr7 = 7, attr8 = 8, attr9 = 9, attr10 = 10;
  std::u16string range2A = u"ra", range2B = u"rb";                      // when attr4 is 0
  // Exactly twelve values are written in the text form; a line giving eleven gets a twelfth 0 on
  // encode.
  std::array<float, 12> range2Args = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.5f};  // when attr4 is 0
  float range2Value = 0;                                                // else

  // Each call appends in file order, so moving one call shifts every later field and fails the
  // byte comparison. The three if/else blocks mirror the record's fields that hold either a text
  // or a float.
  DatBuilder bytes() const {
    DatBuilder b;
    b.i32(tag).i32(objectId).i32(dropType).i32(dropAnimType).i32(dropRadius).i32(dropHeight).i32(unknown2);
    b.sized(dropMesh).sized(dropTexture).sized(icon2).sized(dropMesh2).sized(dropTexture2).sized(icon3).sized(icon1);
    b.i32(durability).i32(weight).i32(material).i32(crystallizable).i32(c3Attr1).i32(bodyPart).i32(animation);
    list(list(list(b, mesh), texture), itemSound);
    b.sized(dropSound).sized(equipSound).sized(projectile);
    b.i32(randomDamage).i32(physicalDamage).i32(magicalDamage).i32(weaponType).i32(crystalType);
    b.i32(critical).i32(hitModify).i32(avoidModify).i32(shieldDefense).i32(shieldDefenseRate).i32(attackSpeed);
    b.i32(mpConsume).i32(soulshot).i32(spiritshot).i32(curvature);
    b.sized(effectC);
    // Only whether effectText is set chooses this form. The two later forms depend on a float
    // compare with 0, so -0.0f also picks the text branch.
    if (effectText) {
      b.sized(*effectText);
    } else {
      b.f32(effectValue);
    }
    b.f32(attr2).f32(attr3).f32(attr4).f32(attr5);
    if (attr3 == 0) {
      b.sized(rangeText);
    } else {
      b.f32(rangeValue);
    }
    b.f32(attr6).f32(attr7).f32(attr8).f32(attr9).f32(attr10);
    if (attr4 == 0) {
      b.sized(range2A).sized(range2B);
      for (float f : range2Args) b.f32(f);
    } else {
      b.f32(range2Value);
    }
    return b;
  }
};

// This is exactly what the default WeaponRecord decodes to. The line's field order is not the byte
// order: object_id comes before drop_type, and icon1 is listed although it is written last.
// Numbers 7, 8, 2 and 1 appear as rhand, steel, c and sword. Floats carry two decimals, and the
// line ends in CR LF.
const std::u16string kLine =
    u"item_begin\tobject_id=2001\tobject_name=[]\tbody_part={rhand}\tanimation=15\tdrop_type=3\tdrop_anim_type=4\t"
    u"drop_radius=5\tdrop_height=6\tprojectile=[none]\tcurvature=1000\tdrop_mesh={[dm]}\tdrop_texture={[dt]}\t"
    u"icon={[icon.sword]}\tmesh={[sword.m]}\ttexture={[sword.t1];[sword.t2]}\tcrystallizable=1\titem_sound={[]}\t"
    u"drop_sound=[snd.drop]\tequip_sound=[snd.equip]\tweight=1500\tsoulshot_count=2\tspiritshot_count=3\t"
    u"material_type=steel\tcrystal_type=c\tphysical_damage=24\trandom_damage=10\tweapon_type=sword\tcritical=8\t"
    u"hit_modify=-1\tavoid_modify=0\tshield_defense=19\tshield_defense_rate=20\tattack_speed=379\tmp_consume=22\t"
    u"magical_damage=17\tdurability=11\teffect_c={[]}\teffect_c_s={[fx]}\tc3_attr1=13\tc3_attr2=1.25\t"
    u"c3_attr3=0.00\tc3_attr4=0.00\tc3_attr5=-3.50\trange_s={[r]}\tc3_attr6=6.00\tc3_attr7=7.00\tc3_attr8=8.00\t"
    u"c3_attr9=9.00\tc3_attr10=10.00\trange2_s={[ra];[rb]}\t"
    u"range2_arg={1.00;2.00;3.00;4.00;5.00;6.00;7.00;8.00;9.00;10.00;11.00;0.50}\titem_end\r\n";

// The value of the tab field with key `key` in a line.
std::u16string fieldOf(const std::u16string& line, const std::u16string& key) {
  // The leading tab keeps a key from matching the tail of a longer key. For example, "mesh" does
  // not match inside "\tdrop_mesh=". A key that is absent returns "(missing)", which no expected
  // value equals.
  const size_t at = line.find(u"\t" + key + u"=");
  if (at == std::u16string::npos) return u"(missing)";
  // The 2 skips the tab and the '='. When no tab or CR follows, find_first_of gives npos and
  // substr takes the rest of the line.
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find_first_of(u"\t\r", from) - from);
}

class WeaponGroupTable : public TableTest {
 protected:
  const TableSpec table = weaponGroupTable();

  // Decodes one record, checks the named fields of its line, encodes the line
  // and checks the record that comes back.
  void roundTrip(const WeaponRecord& in, const std::vector<std::pair<std::u16string, std::u16string>>& fields,
                 const WeaponRecord& back) {
    // Only the listed keys are compared, so each case names just the fields it is about.
    const std::u16string text = decodeBytes(table, tableFile(1, in.bytes()));
    for (const auto& [key, value] : fields) EXPECT_EQ(toUtf8(fieldOf(text, key)), toUtf8(value)) << toUtf8(key);
    // The bytes are compared against `back`, not `in`, because the text form can drop empty
    // entries, move icons up, store "none" empty and round floats.
    EXPECT_EQ(encodeText(table, text), tableFile(1, back.bytes()));
  }
};

TEST_F(WeaponGroupTable, DecodesItsLineAndEncodesItBack) {
  const WeaponRecord r;
  // Checks both directions against one fixed line, and that neither direction reports anything.
  EXPECT_EQ(decodeBytes(table, tableFile(1, r.bytes())), kLine);
  EXPECT_EQ(encodeText(table, kLine), tableFile(1, r.bytes()));
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(WeaponGroupTable, IconAndDropMeshTriples) {
  struct Case {
    const char* name;
    // The line lists icon1 first, even though bytes() writes icon2 and icon3 before it.
    std::array<std::u16string, 3> icons;  // first, second, third
    std::array<std::u16string, 2> drop;   // first, second drop mesh
    std::u16string iconText, dropText;
    std::array<std::u16string, 3> iconsBack;
  };
  // In "third moves up" the empty second icon is left out of the text. Encoding {[x];[c]} then
  // fills the slots in order, giving icon2 = c and an empty icon3.
  const Case cases[] = {
      {"all empty", {u"", u"", u""}, {u"", u""}, u"{[none]}", u"{[none]}", {u"", u"", u""}},
      {"first empty", {u"", u"b", u""}, {u"", u"d"}, u"{[none];[b]}", u"{[none];[d]}", {u"", u"b", u""}},
      {"all three", {u"a", u"b", u"c"}, {u"m", u"d"}, u"{[a];[b];[c]}", u"{[m];[d]}", {u"a", u"b", u"c"}},
      {"third moves up", {u"x", u"", u"c"}, {u"m", u""}, u"{[x];[c]}", u"{[m]}", {u"x", u"c", u""}},
      {"second none stays", {u"x", u"none", u""}, {u"none", u"none"}, u"{[x];[none]}", u"{[none];[none]}",
       {u"x", u"none", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponRecord in;
    in.icon1 = c.icons[0];
    in.icon2 = c.icons[1];
    in.icon3 = c.icons[2];
    // Mesh and texture get the same value so that one expected text checks both drop fields.
    in.dropMesh = in.dropTexture = c.drop[0];
    in.dropMesh2 = in.dropTexture2 = c.drop[1];
    WeaponRecord back = in;
    back.icon1 = c.iconsBack[0];
    back.icon2 = c.iconsBack[1];
    back.icon3 = c.iconsBack[2];
    if (back.dropMesh == u"none") back.dropMesh = back.dropTexture = u"";  // a first string "none" is stored empty
    roundTrip(in, {{u"icon", c.iconText}, {u"drop_mesh", c.dropText}, {u"drop_texture", c.dropText}}, back);
  }
}

TEST_F(WeaponGroupTable, ListsOfEveryLength) {
  struct Case {
    const char* name;
    Strings entries;
    std::u16string text;
    Strings back;
  };
  // An empty entry among others is shown as [] and left out on encode, so {"", "b"} comes back as
  // the one entry "b". A sole "none" comes back empty, just like a sole empty entry. The last case
  // drops its third entry, leaving a count of 8.
  const Case cases[] = {
      {"no entry", {}, u"{[]}", {}},
      {"one empty entry", {u""}, u"{[none]}", {u""}},
      {"one entry", {u"a"}, u"{[a]}", {u"a"}},
      {"the word none", {u"none"}, u"{[none]}", {u""}},
      {"an empty entry among others", {u"", u"b"}, u"{[];[b]}", {u"b"}},
      {"none later stays", {u"a", u"none"}, u"{[a];[none]}", {u"a", u"none"}},
      {"more than seven", {u"1", u"2", u"", u"4", u"5", u"6", u"7", u"8", u"9"},
       u"{[1];[2];[];[4];[5];[6];[7];[8];[9]}", {u"1", u"2", u"4", u"5", u"6", u"7", u"8", u"9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponRecord in;
    // All three lists get the same entries, so each case covers every list field at once.
    in.mesh = in.texture = in.itemSound = c.entries;
    WeaponRecord back = in;
    back.mesh = back.texture = back.itemSound = c.back;
    roundTrip(in, {{u"mesh", c.text}, {u"texture", c.text}, {u"item_sound", c.text}}, back);
  }
}

TEST_F(WeaponGroupTable, MixedFieldsInBothForms) {
  WeaponRecord numbers;
  numbers.effectText.reset();
  numbers.effectValue = -2.5f;
  numbers.attr3 = 0.5f;  // range_s a number, field 55 still texts
  numbers.rangeValue = 5;
  // `numbers` is also the expected record, since -2.5 and 5 survive printing with two decimals.
  roundTrip(numbers, {{u"effect_c_s", u"-2.50"}, {u"range_s", u"5.00"}, {u"range2_s", u"{[ra];[rb]}"}}, numbers);

  WeaponRecord range2Number;  // range_s a text, field 55 one number
  range2Number.attr4 = 1;
  range2Number.range2Value = 40.125f;
  WeaponRecord range2Back = range2Number;
  // 40.125f is exact in binary, so the tie prints as 40.13, and encoding reads 40.13f back rather
  // than the input.
  range2Back.range2Value = 40.13f;
  roundTrip(range2Number, {{u"range_s", u"{[r]}"}, {u"range2_s", u"40.13"}, {u"range2_arg", u"{}"}}, range2Back);

  WeaponRecord zeros;
  zeros.effectText.reset();  // float 0.0 has the bits of an empty text
  zeros.rangeText = u"";
  zeros.range2A = u"";
  zeros.range2B = u"lost";  // not shown after an empty first string
  zeros.range2Args = {};
  zeros.effectC = u"none";  // effect_c has no none rule
  WeaponRecord zerosBack = zeros;
  zerosBack.effectText = u"";
  zerosBack.range2B = u"";
  roundTrip(zeros,
            {{u"effect_c_s", u"{[]}"},
             {u"range_s", u"{[]}"},
             {u"range2_s", u"{[]}"},
             {u"range2_arg", u"{0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00;0.00}"},
             {u"effect_c", u"{[none]}"}},
            zerosBack);

  WeaponRecord bigBits;  // 1.0 has bits far above 1000: a number
  bigBits.effectText.reset();
  bigBits.effectValue = 1;
  roundTrip(bigBits, {{u"effect_c_s", u"1.00"}}, bigBits);
}

TEST_F(WeaponGroupTable, EncodeChoosesTheFormByTheBrace) {
  struct Case {
    const char* name;
    std::initializer_list<std::u16string> fields;
    Bytes tail;  // the record from effect_c_s on
  };
  const auto floats = [](std::initializer_list<float> fs) {
    DatBuilder b;
    for (float f : fs) b.f32(f);
    return b;
  };
  // These are attr2 to attr5 and attr6 to attr10 of the default record, which sit between the
  // three two-form fields.
  const DatBuilder attrs25 = floats({1.25f, 0, 0, -3.5f});
  const DatBuilder attrs610 = floats({6, 7, 8, 9, 10});
  // Rebuilds the record from effect_c_s onward: effect, attr2 to attr5, range, attr6 to attr10,
  // range2.
  const auto tail = [&](const DatBuilder& effect, const DatBuilder& range, const DatBuilder& range2) {
    return DatBuilder().raw(effect.bytes()).raw(attrs25.bytes()).raw(range.bytes()).raw(attrs610.bytes())
        .raw(range2.bytes()).bytes();
  };
  const DatBuilder twelve = floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.5f});
  const DatBuilder elevenAndZero = floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0});
  // A text in braces selects the text form, and a bare number selects the float form. Extra range2
  // strings beyond two are dropped, and a missing second string is written empty. In number form
  // range2_arg writes nothing. "number zero" expects the four bytes of i32 0, which are the bytes
  // of float 0.
  const Case cases[] = {
      {"numbers",  // c3_attr3 and c3_attr4 not 0 select the number forms
       {u"effect_c_s=0.1", u"c3_attr3=2", u"c3_attr4=3", u"range_s=2", u"range2_s=-1e1", u"range2_arg={ignored}"},
       DatBuilder()
           .raw(floats({0.1f, 1.25f, 2, 3, -3.5f, 2}).bytes())
           .raw(attrs610.bytes())
           .raw(floats({-10}).bytes())
           .bytes()},
      {"number zero", {u"effect_c_s=0.00"}, tail(DatBuilder().i32(0), DatBuilder().sized(u"r"),
                                                 DatBuilder().sized(u"ra").sized(u"rb").raw(twelve.bytes()))},
      {"texts without the none rule",
       {u"effect_c_s={[none]}", u"range_s={[none]}", u"range2_s={[none];[x];[y]}"},
       tail(DatBuilder().sized(u"none"), DatBuilder().sized(u"none"),
            DatBuilder().sized(u"none").sized(u"x").raw(twelve.bytes()))},
      {"one range2 string", {u"range2_s={[a]}"},
       tail(DatBuilder().sized(u"fx"), DatBuilder().sized(u"r"), DatBuilder().sized(u"a").sized(u"").raw(twelve.bytes()))},
      {"an upper-case exponent", {u"effect_c_s=1E-2"},
       tail(floats({0.01f}), DatBuilder().sized(u"r"), DatBuilder().sized(u"ra").sized(u"rb").raw(twelve.bytes()))},
      {"eleven range2 values",
       {u"range2_arg={1;2;3;4;5;6;7;8;9;10;11}"},
       tail(DatBuilder().sized(u"fx"), DatBuilder().sized(u"r"),
            DatBuilder().sized(u"ra").sized(u"rb").raw(elevenAndZero.bytes()))},
  };
  // This is the byte size of the default tail. It is used to cut the shared head out of a whole
  // default file.
  const size_t tailSize = tail(DatBuilder().sized(u"fx"), DatBuilder().sized(u"r"),
                               DatBuilder().sized(u"ra").sized(u"rb").raw(twelve.bytes()))
                              .size();
  const Bytes whole = tableFile(1, WeaponRecord{}.bytes());
  // Removes the default tail and the last 13 bytes, which `expected` replaces with kPackageTrailer
  // after the case's own tail.
  const Bytes head(whole.begin(), whole.end() - 13 - static_cast<std::ptrdiff_t>(tailSize));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes expected = head;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    expected.insert(expected.end(), std::begin(kPackageTrailer), std::end(kPackageTrailer));
    // withFields replaces only the named fields of kLine, so every byte before effect_c_s must
    // equal the default.
    EXPECT_EQ(encodeText(table, withFields(kLine, c.fields)), expected);
  }
}

TEST_F(WeaponGroupTable, FloatsShowTwoRoundedDecimals) {
  struct Case {
    float value;
    const char16_t* text;
    float back;
  };
  const Case cases[] = {
      {0.125f, u"0.13", 0.13f},     // an exact tie rounds away from zero
      {-0.125f, u"-0.13", -0.13f},
      {2.375f, u"2.38", 2.38f},
      {0.3333f, u"0.33", 0.33f},    // comes back as the printed value
      {2.675f, u"2.67", 2.67f},     // below the tie as a float32
      {-0.001f, u"-0.00", -0.0f},
      {1e10f, u"10000000000.00", 1e10f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    WeaponRecord in;
    in.attr2 = c.value;
    WeaponRecord back = in;
    back.attr2 = c.back;
    // Whole bytes are compared, so the -0.0f expected for "-0.00" is told apart from +0.0f.
    roundTrip(in, {{u"c3_attr2", c.text}}, back);
  }
}

TEST_F(WeaponGroupTable, EnumerationNames) {
  WeaponRecord r;
  r.bodyPart = 1;  // "rear;lear" holds the semicolon that splits other fields
  r.weaponType = 0;
  r.material = 1;
  r.crystalType = 5;
  // Body part 1, weapon type 0, material 1 and crystal 5 decode to the names shown. `r` must
  // encode back to itself with no report.
  roundTrip(r,
            {{u"body_part", u"{rear;lear}"}, {u"weapon_type", u"none"}, {u"material_type", u"oriharukon"},
             {u"crystal_type", u"s"}},
            r);
  EXPECT_TRUE(reporter_.messages.empty());

  // The name fist also encodes as 0 for weapon_type, the number that decodes as none.
  EXPECT_EQ(encodeText(table, withFields(kLine, {u"weapon_type=fist", u"body_part={rfinger;lfinger}"})),
            tableFile(1, [] {
              WeaponRecord w;
              w.weaponType = 0;
              w.bodyPart = 4;
              return w;
            }().bytes()));

  WeaponRecord misses;
  misses.material = 33 + 100;
  misses.bodyPart = 2;
  misses.weaponType = 9;
  misses.crystalType = -1;
  const std::u16string text = decodeBytes(table, tableFile(1, misses.bytes()));
  // Unknown numbers are reported in the record's byte order (material, body part, weapon type,
  // crystal), not in the line's field order.
  EXPECT_EQ(reporter_.messages, (std::vector<std::string>{
                                    "Unknown type! group=0 type=133 str= ", "Unknown type! group=4 type=2 str= ",
                                    "Unknown type! group=5 type=9 str= ", "Unknown type! group=3 type=-1 str= "}));
  // An unknown body part shows as {} and an unknown material as an empty value.
  EXPECT_EQ(fieldOf(text, u"body_part"), u"{}");
  EXPECT_EQ(fieldOf(text, u"material_type"), u"");
  reporter_.messages.clear();
  WeaponRecord zeros;
  zeros.material = zeros.bodyPart = zeros.weaponType = zeros.crystalType = 0;
  // Each name that could not be shown encodes as 0 and is reported again with type 0.
  EXPECT_EQ(encodeText(table, text), tableFile(1, zeros.bytes()));
  EXPECT_EQ(reporter_.messages, (std::vector<std::string>{
                                    "Unknown type! group=0 type=0 str= ", "Unknown type! group=4 type=0 str= ",
                                    "Unknown type! group=5 type=0 str= ", "Unknown type! group=3 type=0 str= "}));
}

TEST_F(WeaponGroupTable, WhatTheFormatCannotHoldEndsTheRun) {
  const Bytes old = {1, 2, 3};
  writeFile(path("weapongrp.dat"), old);
  // The line is cut before its end token so that removing range2_arg leaves a short line with no
  // item_end.
  const std::u16string withoutEnd = kLine.substr(0, kLine.find(u"\titem_end"));
  const std::u16string lines[] = {
      withoutField(withoutEnd, u"range2_arg"),                                // 51 tab fields
      withField(kLine, u"drop_mesh={[]}"),                                    // no first drop mesh
      withField(kLine, u"icon={[]}"),                                         // no first icon
      withField(kLine, u"range2_arg={1;2;3;4;5;6;7;8;9;10}"),                 // ten values
      withField(kLine, u"effect_c_s={[" + std::u16string(501, u'e') + u"]}"),  // reads back as a number
      withField(kLine, u"effect_c_s=1e-43"),                                  // reads back as a text
      withField(kLine, u"effect_c_s=1.4013e-42"),  // bits exactly 1000: reads back as a text of 1000 bytes
      withField(kLine, u"range_s=2"),                        // c3_attr3 is 0: reads back as a text
      withField(kLine, u"c3_attr3=0.001"),                   // range_s={[r]} reads back as a number
      withFields(kLine, {u"c3_attr4=-1", u"range2_s={[a]}"}),  // reads back as a number
      withField(kLine, u"range2_s=4"),                       // c3_attr4 is 0: reads back as texts
  };
  // Each line is the whole text file on its own. Encode has to end the run rather than write a
  // record that decodes differently.
  for (const std::u16string& line : lines) {
    writeFile(path("weapongrp.txt"), utf16File(line));
    EXPECT_EQ(encode(table), RunOutcome::Ended) << toUtf8(line.substr(0, 200));
  }
  // There is one error per line, and weapongrp.dat keeps its old three bytes after every failed
  // run.
  EXPECT_EQ(reporter_.errors.size(), std::size(lines));
  EXPECT_EQ(readFile(path("weapongrp.dat")), old);

  WeaponRecord longest;  // 1000 bytes still read as a text
  longest.effectText = std::u16string(500, u'e');
  roundTrip(longest, {{u"effect_c_s", u"{[" + *longest.effectText + u"]}"}}, longest);
}

TEST_F(WeaponGroupTable, BadCountsAreFormatErrors) {
  const Bytes whole = tableFile(1, WeaponRecord{}.bytes());
  const Bytes effect = DatBuilder().sized(u"fx").bytes();
  // This is the offset of the first occurrence of the sized "fx" text, which is the effect_c_s
  // field of the default record.
  const auto at = std::search(whole.begin(), whole.end(), effect.begin(), effect.end()) - whole.begin();
  const auto withInt = [&](std::ptrdiff_t pos, int32_t v) {
    Bytes b = whole;
    // Writes v little-endian over the four bytes at pos.
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(pos + i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
  };
  const Bytes mesh = DatBuilder().i32(1).sized(u"sword.m").bytes();
  // The list count 1 followed by "sword.m" locates the mesh list's count, which is then set to -1.
  const auto meshAt = std::search(whole.begin(), whole.end(), mesh.begin(), mesh.end()) - whole.begin();
  // Fourteen bytes are cut and only the trailer is added back, so the record runs short of its
  // bytes.
  const Bytes cut(whole.begin(), whole.end() - 14);
  const Bytes cases[] = {withInt(at, 3), withInt(meshAt, -1), [&] {
                           Bytes b = cut;
                           b.insert(b.end(), std::begin(kPackageTrailer), std::end(kPackageTrailer));
                           return b;
                         }()};
  for (const Bytes& dat : cases) {
    writeFile(path("weapongrp.dat"), dat);
    // Each damaged file must end the run, and its last message must name the format error.
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages.back(), "weapongrp.dat file format error");
  }
}

}  // namespace
}  // namespace datcodec::test
