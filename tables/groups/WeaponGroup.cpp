// weapongrp: graphics and combat properties of the weapons.
//
// Record, in file order (tab field of the line in brackets):
//   1-9   ItemGroupHead, unknown1 = 0, unknown2 = 0 (not tested)      [2, 6-9, 12, 13]
//   10    second icon           SizedWideString                        [14]
//   11    second drop mesh      SizedWideString                        [12]
//   12    second drop texture   SizedWideString                        [13]
//   13    third icon            SizedWideString                        [14]
//   14    icon (first icon)     SizedWideString                        [14]
//   15    durability            int32                                  [37]
//   16    weight                int32                                  [21]
//   17    material_type         int32, group 0                         [24]
//   18    crystallizable        int32                                  [17]
//   19    c3_attr1              int32                                  [40]
//   20    body_part             int32, group 4                         [4]
//   21    animation             int32                                  [5]
//   22-24 mesh, texture, item_sound   CountedStringList                [15, 16, 18]
//   25-27 drop_sound, equip_sound, projectile   SizedWideString        [19, 20, 10]
//   28-30 random_damage, physical_damage, magical_damage   int32       [27, 26, 36]
//   31    weapon_type           int32, group 5                         [28]
//   32    crystal_type          int32, group 3                         [25]
//   33-39 critical, hit_modify, avoid_modify, shield_defense,
//         shield_defense_rate, attack_speed, mp_consume   int32        [29-35]
//   40-42 soulshot_count, spiritshot_count, curvature   int32          [22, 23, 11]
//   43    effect_c              SizedWideString, empty stays empty     [38]
//   44    effect_c_s            int32 v: 0 to 1000 is the byte count of
//                               a text that follows, else the bits of a float32   [39]
//   45-48 c3_attr2 to c3_attr5  float32                                [41-44]
//   49    range_s               SizedWideString when c3_attr3 is 0.0, else float32   [45]
//   50-54 c3_attr6 to c3_attr10 float32                                [46-50]
//   55    range2_s, range2_arg  when c3_attr4 is 0.0: two SizedWideStrings
//                               a and b, then 12 float32; else one float32   [51, 52]
// Strings other than effect_c, the second and third strings of the
// multi-string fields and the mixed fields show "none" when empty and store
// "none" empty. A mixed field is written in its string form when its tab field
// holds "{", else as a number; range_s and range2_s must then agree with
// c3_attr3 and c3_attr4, which select their form when the record is read.
#include <cstring>
#include <string>

#include "core/Enums.h"
#include "core/LineFormat.h"
#include "core/Numbers.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/CountedStringList.h"
#include "tables/groups/ItemGroupHead.h"

namespace datcodec {
namespace {

// effect_c_s holds a text when its first four bytes read 0 to 1000.
constexpr int32_t kEffectTextMaxBytes = 1000;
constexpr int kRangeArgs = 12;

float floatOfBits(int32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

int32_t bitsOfFloat(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

bool isStringForm(const TabFields& f, int k) { return f[k].find(u'{') != TextView::npos; }

class WeaponGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    ConversionReporter& reporter = context().reporter;
    head_.readNumbers(in);
    head_.readStrings(in, NoneRule::Off);
    in.sizedWideString(icon2_, NoneRule::Off);
    in.sizedWideString(dropMesh2_, NoneRule::Off);
    in.sizedWideString(dropTexture2_, NoneRule::Off);
    in.sizedWideString(icon3_, NoneRule::Off);
    in.sizedWideString(icon1_, NoneRule::Off);
    dropMesh_.clear();
    appendMultiString(dropMesh_, orNone(head_.dropMesh), dropMesh2_);
    dropTexture_.clear();
    appendMultiString(dropTexture_, orNone(head_.dropTexture), dropTexture2_);
    icon_.clear();
    appendMultiString(icon_, orNone(icon1_), icon2_, icon3_);

    const int32_t durability = in.i32();
    const int32_t weight = in.i32();
    const int32_t material = in.i32();
    const int32_t crystallizable = in.i32();
    const int32_t c3Attr1 = in.i32();
    const int32_t bodyPart = in.i32();
    const int32_t animation = in.i32();
    enumName(kEnumMaterialType, material, materialName_, reporter);
    enumName(kEnumBodyPart, bodyPart, bodyPartName_, reporter);

    for (Text* list : {&mesh_, &texture_, &itemSound_}) {
      list->clear();
      readCountedStringList(in, *list, scratch_);
    }
    readShownString(in, dropSound_);
    readShownString(in, equipSound_);
    readShownString(in, projectile_);
    const int32_t randomDamage = in.i32();
    const int32_t physicalDamage = in.i32();
    const int32_t magicalDamage = in.i32();
    const int32_t weaponType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumWeaponType, weaponType, weaponTypeName_, reporter);
    enumName(kEnumCrystalType, crystalType, crystalTypeName_, reporter);
    int32_t n[10];  // critical to curvature, fields 33 to 42
    for (int32_t& v : n) v = in.i32();
    in.sizedWideString(effectC_, NoneRule::Off);

    effectCS_.clear();
    const int32_t effect = in.i32();
    if (effect >= 0 && effect <= kEffectTextMaxBytes) {
      in.wideText(effect, scratch_);
      appendBracketed(effectCS_, scratch_);
    } else {
      appendFixed(effectCS_, floatOfBits(effect), 2);
    }

    float attr[11];  // c3_attr2 to c3_attr10 at 2 to 10
    for (int i = 2; i <= 5; ++i) attr[i] = in.f32();
    rangeS_.clear();
    if (attr[3] == 0.0f) {
      in.sizedWideString(scratch_, NoneRule::Off);
      appendBracketed(rangeS_, scratch_);
    } else {
      appendFixed(rangeS_, in.f32(), 2);
    }
    for (int i = 6; i <= 10; ++i) attr[i] = in.f32();
    range2S_.clear();
    range2Arg_.clear();
    if (attr[4] == 0.0f) {
      in.sizedWideString(scratch_, NoneRule::Off);
      in.sizedWideString(range2B_, NoneRule::Off);
      range2S_ += u"{[";
      range2S_ += scratch_;
      if (!scratch_.empty()) {
        range2S_ += u"];[";
        range2S_ += range2B_;
      }
      range2S_ += u"]}";
      for (int i = 0; i < kRangeArgs; ++i) {
        if (i > 0) range2Arg_ += u';';
        appendFixed(range2Arg_, in.f32(), 2);
      }
    } else {
      appendFixed(range2S_, in.f32(), 2);
    }

    formatLine(
        line,
        u"item_begin\tobject_id=%d\tobject_name=[]\tbody_part={%s}\tanimation=%d\tdrop_type=%d\tdrop_anim_type=%d\t"
        u"drop_radius=%d\tdrop_height=%d\tprojectile=[%s]\tcurvature=%d\tdrop_mesh={[%s]}\tdrop_texture={[%s]}\t"
        u"icon={[%s]}\tmesh={[%s]}\ttexture={[%s]}\tcrystallizable=%d\titem_sound={[%s]}\tdrop_sound=[%s]\t"
        u"equip_sound=[%s]\tweight=%d\tsoulshot_count=%d\tspiritshot_count=%d\tmaterial_type=%s\tcrystal_type=%s\t"
        u"physical_damage=%d\trandom_damage=%d\tweapon_type=%s\tcritical=%d\thit_modify=%d\tavoid_modify=%d\t"
        u"shield_defense=%d\tshield_defense_rate=%d\tattack_speed=%d\tmp_consume=%d\tmagical_damage=%d\t"
        u"durability=%d\teffect_c={[%s]}\teffect_c_s=%s\tc3_attr1=%d\tc3_attr2=%.2f\tc3_attr3=%.2f\t"
        u"c3_attr4=%.2f\tc3_attr5=%.2f\trange_s=%s\tc3_attr6=%.2f\tc3_attr7=%.2f\tc3_attr8=%.2f\tc3_attr9=%.2f\t"
        u"c3_attr10=%.2f\trange2_s=%s\trange2_arg={%s}\titem_end\r\n",
        {head_.objectId, bodyPartName_, animation, head_.dropType, head_.dropAnimType, head_.dropRadius,
         head_.dropHeight, projectile_, n[9], dropMesh_, dropTexture_, icon_, mesh_, texture_, crystallizable,
         itemSound_, dropSound_, equipSound_, weight, n[7], n[8], materialName_, crystalTypeName_, physicalDamage,
         randomDamage, weaponTypeName_, n[0], n[1], n[2], n[3], n[4], n[5], n[6], magicalDamage, durability, effectC_,
         effectCS_, c3Attr1, attr[2], attr[3], attr[4], attr[5], rangeS_, attr[6], attr[7], attr[8], attr[9],
         attr[10], range2S_, range2Arg_});
  }

  // Tab fields 1, 3 and 53 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    const TabFields f(line, 53);
    const MultiString dropMesh = takeMultiString(f, 12, 2);
    const MultiString dropTexture = takeMultiString(f, 13, 2);
    const MultiString icon = takeMultiString(f, 14, 3);

    writeItemGroupNumbers(out, 0, f, 2, 6);
    out.sizedWideString(dropMesh.first, NoneRule::Apply);
    out.sizedWideString(dropTexture.first, NoneRule::Apply);
    out.sizedWideString(icon.second, NoneRule::Off);
    out.sizedWideString(dropMesh.second, NoneRule::Off);
    out.sizedWideString(dropTexture.second, NoneRule::Off);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(37, kItemNumberDelims));  // durability
    out.i32(f.integer(21, kItemNumberDelims));  // weight
    out.i32(enumValue(kEnumMaterialType, f.value(24, kItemNumberDelims), scratch_, reporter));
    out.i32(f.integer(17, kItemNumberDelims));  // crystallizable
    out.i32(f.integer(40, kItemNumberDelims));  // c3_attr1
    out.i32(enumValue(kEnumBodyPart, f.value(4, "=[]{}"), scratch_, reporter));
    out.i32(f.integer(5, kItemNumberDelims));  // animation

    for (const int k : {15, 16, 18}) writeCountedStringList(f, k, out);  // mesh, texture, item_sound
    for (const int k : {19, 20, 10}) {  // drop_sound, equip_sound, projectile
      out.sizedWideString(f.value(k, kItemStringDelims), NoneRule::Apply);
    }
    for (const int k : {27, 26, 36}) out.i32(f.integer(k, kItemNumberDelims));  // random, physical, magical damage
    out.i32(enumValue(kEnumWeaponType, f.value(28, kItemStringDelims), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(25, kItemStringDelims), scratch_, reporter));
    // critical to mp_consume, soulshot_count, spiritshot_count, curvature
    for (const int k : {29, 30, 31, 32, 33, 34, 35, 22, 23, 11}) out.i32(f.integer(k, kItemNumberDelims));
    out.sizedWideString(f.value(38, kItemStringDelims), NoneRule::Off);  // effect_c

    writeEffectCS(f, out);
    float attr[6];  // c3_attr2 to c3_attr5 at 2 to 5
    for (int i = 2; i <= 5; ++i) {
      attr[i] = f.real32(39 + i, kItemNumberDelims);
      out.f32(attr[i]);
    }
    requireForm(f, 45, attr[3] == 0.0f, "range_s", "c3_attr3");
    requireForm(f, 51, attr[4] == 0.0f, "range2_s", "c3_attr4");
    if (isStringForm(f, 45)) {
      out.sizedWideString(f.value(45, kItemStringDelims), NoneRule::Off);
    } else {
      out.f32(f.real32(45, kItemNumberDelims));
    }
    for (int k = 46; k <= 50; ++k) out.f32(f.real32(k, kItemNumberDelims));  // c3_attr6 to c3_attr10
    writeRange2(f, out);
  }

 private:
  static void appendBracketed(Text& out, TextView text) {
    out += u"{[";
    out += text;
    out += u"]}";
  }

  // Tab field 39. A text needs a byte count of 0 to 1000 and a number bits
  // outside that range, or the field would read back in the other form.
  static void writeEffectCS(const TabFields& f, DatWriter& out) {
    if (isStringForm(f, 39)) {
      const TextView text = f.value(39, kItemStringDelims);
      if (text.size() > kEffectTextMaxBytes / 2) {
        throw LineError(39, "effect_c_s holds " + std::to_string(text.size()) + " characters; a text there holds at most " +
                                std::to_string(kEffectTextMaxBytes / 2));
      }
      out.sizedWideString(text, NoneRule::Off);
      return;
    }
    const float value = f.real32(39, kItemNumberDelims);
    const int32_t bits = bitsOfFloat(value);
    if (bits > 0 && bits <= kEffectTextMaxBytes) {
      throw LineError(39, "effect_c_s holds a number too close to 0 to be told from a text; write it as 0");
    }
    out.i32(bits);
  }

  // Decoding reads a mixed field as a string exactly when its selecting
  // attribute is 0.0; a line whose form and attribute disagree cannot be stored.
  static void requireForm(const TabFields& f, int k, bool selectsString, const char* field, const char* selector) {
    if (isStringForm(f, k) == selectsString) return;
    throw LineError(k, std::string(field) + (selectsString ? " is a number, but " : " is a text, but ") + selector +
                           (selectsString ? " is 0, which makes it a text" : " is not 0, which makes it a number"));
  }

  // Tab fields 51 and 52.
  static void writeRange2(const TabFields& f, DatWriter& out) {
    if (!isStringForm(f, 51)) {
      out.f32(f.real32(51, kItemNumberDelims));
      return;
    }
    TokenCursor strings = f.tokens(51, kItemStringDelims);
    strings.next();  // the key
    const TextView a = strings.next();
    const TextView b = a.empty() ? TextView() : strings.next();
    out.sizedWideString(a, NoneRule::Off);
    out.sizedWideString(b, NoneRule::Off);
    TokenCursor args = f.tokens(52, "={};");
    args.next();  // the key
    for (int i = 0; i < kRangeArgs; ++i) out.f32(static_cast<float>(parseReal(args.next())));
  }

  ItemGroupHead head_;
  Text icon1_, icon2_, icon3_, dropMesh2_, dropTexture2_;
  Text dropMesh_, dropTexture_, icon_;
  Text mesh_, texture_, itemSound_;
  Text dropSound_, equipSound_, projectile_, effectC_;
  Text effectCS_, rangeS_, range2S_, range2B_, range2Arg_;
  Text materialName_, bodyPartName_, weaponTypeName_, crystalTypeName_;
  Text scratch_;
};

}  // namespace

TableSpec weaponGroupTable() {
  return {7, "weapongrp", {}, makeSteps<WeaponGroup>, "unknown1 (0) and unknown2 (0)"};
}

}  // namespace datcodec
