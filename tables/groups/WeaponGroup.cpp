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
#include <array>
#include <bit>
#include <initializer_list>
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

enum Field {
  ItemBegin = 1, ObjectId, ObjectName, BodyPart, Animation, DropType, DropAnimType, DropRadius, DropHeight,
  Projectile, Curvature, DropMesh, DropTexture, Icon, Mesh, Texture, Crystallizable, ItemSound, DropSound,
  EquipSound, Weight, SoulshotCount, SpiritshotCount, MaterialType, CrystalType, PhysicalDamage, RandomDamage,
  WeaponType, Critical, HitModify, AvoidModify, ShieldDefense, ShieldDefenseRate, AttackSpeed, MpConsume,
  MagicalDamage, Durability, EffectC, EffectCS, C3Attr1, C3Attr2, C3Attr3, C3Attr4, C3Attr5, RangeS, C3Attr6,
  C3Attr7, C3Attr8, C3Attr9, C3Attr10, Range2S, Range2Arg, ItemEnd
};
// The mixed fields (effect_c_s, range_s, range2_s) are taken apart under the
// string delimiters in their string form and under the number ones otherwise.
constexpr LineField kFields[] = {
    {ItemBegin, u"item_begin", ValueKind::Marker},
    {ObjectId, u"object_id", ValueKind::Integer},
    {ObjectName, u"object_name", ValueKind::Constant},
    {BodyPart, u"body_part", ValueKind::Text, "=[]{}"},
    {Animation, u"animation", ValueKind::Integer},
    {DropType, u"drop_type", ValueKind::Integer},
    {DropAnimType, u"drop_anim_type", ValueKind::Integer},
    {DropRadius, u"drop_radius", ValueKind::Integer},
    {DropHeight, u"drop_height", ValueKind::Integer},
    {Projectile, u"projectile", ValueKind::Text, kStringDelims},
    {Curvature, u"curvature", ValueKind::Integer},
    {DropMesh, u"drop_mesh", ValueKind::Text, kStringDelims},
    {DropTexture, u"drop_texture", ValueKind::Text, kStringDelims},
    {Icon, u"icon", ValueKind::Text, kStringDelims},
    {Mesh, u"mesh", ValueKind::Text, kStringDelims},
    {Texture, u"texture", ValueKind::Text, kStringDelims},
    {Crystallizable, u"crystallizable", ValueKind::Integer},
    {ItemSound, u"item_sound", ValueKind::Text, kStringDelims},
    {DropSound, u"drop_sound", ValueKind::Text, kStringDelims},
    {EquipSound, u"equip_sound", ValueKind::Text, kStringDelims},
    {Weight, u"weight", ValueKind::Integer},
    {SoulshotCount, u"soulshot_count", ValueKind::Integer},
    {SpiritshotCount, u"spiritshot_count", ValueKind::Integer},
    {MaterialType, u"material_type", ValueKind::Text, kValueDelims},
    {CrystalType, u"crystal_type", ValueKind::Text, kStringDelims},
    {PhysicalDamage, u"physical_damage", ValueKind::Integer},
    {RandomDamage, u"random_damage", ValueKind::Integer},
    {WeaponType, u"weapon_type", ValueKind::Text, kStringDelims},
    {Critical, u"critical", ValueKind::Integer},
    {HitModify, u"hit_modify", ValueKind::Integer},
    {AvoidModify, u"avoid_modify", ValueKind::Integer},
    {ShieldDefense, u"shield_defense", ValueKind::Integer},
    {ShieldDefenseRate, u"shield_defense_rate", ValueKind::Integer},
    {AttackSpeed, u"attack_speed", ValueKind::Integer},
    {MpConsume, u"mp_consume", ValueKind::Integer},
    {MagicalDamage, u"magical_damage", ValueKind::Integer},
    {Durability, u"durability", ValueKind::Integer},
    {EffectC, u"effect_c", ValueKind::Text, kStringDelims},
    {EffectCS, u"effect_c_s", ValueKind::Text, kStringDelims},
    {C3Attr1, u"c3_attr1", ValueKind::Integer},
    {C3Attr2, u"c3_attr2", ValueKind::Real},
    {C3Attr3, u"c3_attr3", ValueKind::Real},
    {C3Attr4, u"c3_attr4", ValueKind::Real},
    {C3Attr5, u"c3_attr5", ValueKind::Real},
    {RangeS, u"range_s", ValueKind::Text, kStringDelims},
    {C3Attr6, u"c3_attr6", ValueKind::Real},
    {C3Attr7, u"c3_attr7", ValueKind::Real},
    {C3Attr8, u"c3_attr8", ValueKind::Real},
    {C3Attr9, u"c3_attr9", ValueKind::Real},
    {C3Attr10, u"c3_attr10", ValueKind::Real},
    {Range2S, u"range2_s", ValueKind::Text, kStringDelims},
    {Range2Arg, u"range2_arg", ValueKind::Text, "={};"},
    {ItemEnd, u"item_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"item_begin\tobject_id=%d\tobject_name=[]\tbody_part={%s}\tanimation=%d\tdrop_type=%d\tdrop_anim_type=%d\t"
    u"drop_radius=%d\tdrop_height=%d\tprojectile=[%s]\tcurvature=%d\tdrop_mesh={[%s]}\tdrop_texture={[%s]}\t"
    u"icon={[%s]}\tmesh={[%s]}\ttexture={[%s]}\tcrystallizable=%d\titem_sound={[%s]}\tdrop_sound=[%s]\t"
    u"equip_sound=[%s]\tweight=%d\tsoulshot_count=%d\tspiritshot_count=%d\tmaterial_type=%s\tcrystal_type=%s\t"
    u"physical_damage=%d\trandom_damage=%d\tweapon_type=%s\tcritical=%d\thit_modify=%d\tavoid_modify=%d\t"
    u"shield_defense=%d\tshield_defense_rate=%d\tattack_speed=%d\tmp_consume=%d\tmagical_damage=%d\t"
    u"durability=%d\teffect_c={[%s]}\teffect_c_s=%s\tc3_attr1=%d\tc3_attr2=%.2f\tc3_attr3=%.2f\t"
    u"c3_attr4=%.2f\tc3_attr5=%.2f\trange_s=%s\tc3_attr6=%.2f\tc3_attr7=%.2f\tc3_attr8=%.2f\tc3_attr9=%.2f\t"
    u"c3_attr10=%.2f\trange2_s=%s\trange2_arg={%s}\titem_end\r\n",
    kFields};
static_assert(kLine.check());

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
    text_[DropMesh].clear();
    appendMultiString(text_[DropMesh], orNone(head_.dropMesh), dropMesh2_);
    text_[DropTexture].clear();
    appendMultiString(text_[DropTexture], orNone(head_.dropTexture), dropTexture2_);
    text_[Icon].clear();
    appendMultiString(text_[Icon], orNone(icon1_), icon2_, icon3_);

    readIntegers(in, {Durability, Weight});
    const int32_t material = in.i32();
    readIntegers(in, {Crystallizable, C3Attr1});
    const int32_t bodyPart = in.i32();
    readIntegers(in, {Animation});
    enumName(kEnumMaterialType, material, text_[MaterialType], reporter);
    enumName(kEnumBodyPart, bodyPart, text_[BodyPart], reporter);

    for (const Field k : {Mesh, Texture, ItemSound}) readCountedStringList(in, text_[k], scratch_);
    for (const Field k : {DropSound, EquipSound, Projectile}) readShownString(in, text_[k]);
    readIntegers(in, {RandomDamage, PhysicalDamage, MagicalDamage});
    const int32_t weaponType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumWeaponType, weaponType, text_[WeaponType], reporter);
    enumName(kEnumCrystalType, crystalType, text_[CrystalType], reporter);
    readIntegers(in, {Critical, HitModify, AvoidModify, ShieldDefense, ShieldDefenseRate, AttackSpeed, MpConsume,
                      SoulshotCount, SpiritshotCount, Curvature});
    in.sizedWideString(text_[EffectC], NoneRule::Off);

    Text& effectCS = text_[EffectCS];
    effectCS.clear();
    const int32_t effect = in.i32();
    if (effect >= 0 && effect <= kEffectTextMaxBytes) {
      in.wideText(effect, scratch_);
      appendBracketed(effectCS, scratch_);
    } else {
      appendFixed(effectCS, std::bit_cast<float>(effect), 2);
    }

    for (const Field k : {C3Attr2, C3Attr3, C3Attr4, C3Attr5}) real_[k] = in.f32();
    Text& rangeS = text_[RangeS];
    rangeS.clear();
    if (real_[C3Attr3] == 0.0f) {
      in.sizedWideString(scratch_, NoneRule::Off);
      appendBracketed(rangeS, scratch_);
    } else {
      appendFixed(rangeS, in.f32(), 2);
    }
    for (const Field k : {C3Attr6, C3Attr7, C3Attr8, C3Attr9, C3Attr10}) real_[k] = in.f32();
    Text& range2S = text_[Range2S];
    Text& range2Arg = text_[Range2Arg];
    range2S.clear();
    range2Arg.clear();
    if (real_[C3Attr4] == 0.0f) {
      in.sizedWideString(scratch_, NoneRule::Off);
      in.sizedWideString(range2B_, NoneRule::Off);
      range2S += u"{[";
      range2S += scratch_;
      if (!scratch_.empty()) {
        range2S += u"];[";
        range2S += range2B_;
      }
      range2S += u"]}";
      for (int i = 0; i < kRangeArgs; ++i) {
        if (i > 0) range2Arg += u';';
        appendFixed(range2Arg, in.f32(), 2);
      }
    } else {
      appendFixed(range2S, in.f32(), 2);
    }

    const auto integer = [this](Field k) { return FieldArg{k, integer_[k]}; };
    const auto real = [this](Field k) { return FieldArg{k, real_[k]}; };
    const auto text = [this](Field k) { return FieldArg{k, text_[k]}; };
    formatLine(line, kLine,
               {{ObjectId, head_.objectId}, text(BodyPart), integer(Animation), {DropType, head_.dropType},
                {DropAnimType, head_.dropAnimType}, {DropRadius, head_.dropRadius}, {DropHeight, head_.dropHeight},
                text(Projectile), integer(Curvature), text(DropMesh), text(DropTexture), text(Icon), text(Mesh),
                text(Texture), integer(Crystallizable), text(ItemSound), text(DropSound), text(EquipSound),
                integer(Weight), integer(SoulshotCount), integer(SpiritshotCount), text(MaterialType),
                text(CrystalType), integer(PhysicalDamage), integer(RandomDamage), text(WeaponType),
                integer(Critical), integer(HitModify), integer(AvoidModify), integer(ShieldDefense),
                integer(ShieldDefenseRate), integer(AttackSpeed), integer(MpConsume), integer(MagicalDamage),
                integer(Durability), text(EffectC), text(EffectCS), integer(C3Attr1), real(C3Attr2), real(C3Attr3),
                real(C3Attr4), real(C3Attr5), text(RangeS), real(C3Attr6), real(C3Attr7), real(C3Attr8),
                real(C3Attr9), real(C3Attr10), text(Range2S), text(Range2Arg)});
  }

  // Tab fields 1, 3 and 53 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    const TabFields f(line, kLine, ItemEnd);
    const MultiString dropMesh = takeMultiString(f, DropMesh, 2);
    const MultiString dropTexture = takeMultiString(f, DropTexture, 2);
    const MultiString icon = takeMultiString(f, Icon, 3);

    writeItemGroupNumbers(out, 0, f, ObjectId, DropType);
    out.sizedWideString(dropMesh.first, NoneRule::Apply);
    out.sizedWideString(dropTexture.first, NoneRule::Apply);
    out.sizedWideString(icon.second, NoneRule::Off);
    out.sizedWideString(dropMesh.second, NoneRule::Off);
    out.sizedWideString(dropTexture.second, NoneRule::Off);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(Durability));
    out.i32(f.integer(Weight));
    out.i32(enumValue(kEnumMaterialType, f.value(MaterialType), scratch_, reporter));
    out.i32(f.integer(Crystallizable));
    out.i32(f.integer(C3Attr1));
    out.i32(enumValue(kEnumBodyPart, f.value(BodyPart), scratch_, reporter));
    out.i32(f.integer(Animation));

    for (const Field k : {Mesh, Texture, ItemSound}) writeCountedStringList(f, k, out);
    for (const Field k : {DropSound, EquipSound, Projectile}) out.sizedWideString(f.value(k), NoneRule::Apply);
    for (const Field k : {RandomDamage, PhysicalDamage, MagicalDamage}) out.i32(f.integer(k));
    out.i32(enumValue(kEnumWeaponType, f.value(WeaponType), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(CrystalType), scratch_, reporter));
    for (const Field k : {Critical, HitModify, AvoidModify, ShieldDefense, ShieldDefenseRate, AttackSpeed, MpConsume,
                          SoulshotCount, SpiritshotCount, Curvature}) {
      out.i32(f.integer(k));
    }
    out.sizedWideString(f.value(EffectC), NoneRule::Off);

    writeEffectCS(f, out);
    float attr3 = 0;
    float attr4 = 0;
    for (const Field k : {C3Attr2, C3Attr3, C3Attr4, C3Attr5}) {
      const float value = f.real32(k);
      if (k == C3Attr3) attr3 = value;
      if (k == C3Attr4) attr4 = value;
      out.f32(value);
    }
    requireForm(f, RangeS, attr3 == 0.0f, "range_s", "c3_attr3");
    requireForm(f, Range2S, attr4 == 0.0f, "range2_s", "c3_attr4");
    if (isStringForm(f, RangeS)) {
      out.sizedWideString(f.value(RangeS), NoneRule::Off);
    } else {
      out.f32(f.real32(RangeS, kValueDelims));
    }
    for (const Field k : {C3Attr6, C3Attr7, C3Attr8, C3Attr9, C3Attr10}) out.f32(f.real32(k));
    writeRange2(f, out);
  }

 private:
  static void appendBracketed(Text& out, TextView text) {
    out += u"{[";
    out += text;
    out += u"]}";
  }

  void readIntegers(DatReader& in, std::initializer_list<Field> fields) {
    for (const Field k : fields) integer_[k] = in.i32();
  }

  // A text needs a byte count of 0 to 1000 and a number bits outside that
  // range, or the field would read back in the other form.
  static void writeEffectCS(const TabFields& f, DatWriter& out) {
    if (isStringForm(f, EffectCS)) {
      const TextView text = f.value(EffectCS);
      if (text.size() > kEffectTextMaxBytes / 2) {
        throw LineError(EffectCS, "effect_c_s holds " + std::to_string(text.size()) +
                                      " characters; a text there holds at most " +
                                      std::to_string(kEffectTextMaxBytes / 2));
      }
      out.sizedWideString(text, NoneRule::Off);
      return;
    }
    const float value = f.real32(EffectCS, kValueDelims);
    const auto bits = std::bit_cast<int32_t>(value);
    if (bits > 0 && bits <= kEffectTextMaxBytes) {
      throw LineError(EffectCS, "effect_c_s holds a number too close to 0 to be told from a text; write it as 0");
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

  static void writeRange2(const TabFields& f, DatWriter& out) {
    if (!isStringForm(f, Range2S)) {
      out.f32(f.real32(Range2S, kValueDelims));
      return;
    }
    TokenCursor strings = f.tokens(Range2S);
    strings.next();  // the key
    const TextView a = strings.next();
    const TextView b = a.empty() ? TextView() : strings.next();
    out.sizedWideString(a, NoneRule::Off);
    out.sizedWideString(b, NoneRule::Off);
    TokenCursor args = f.tokens(Range2Arg);
    args.next();  // the key
    for (int i = 0; i < kRangeArgs; ++i) out.f32(static_cast<float>(parseReal(args.next())));
  }

  ItemGroupHead head_;
  Text icon1_, icon2_, icon3_, dropMesh2_, dropTexture2_, range2B_;
  // The values the line shows, by tab field.
  std::array<int32_t, ItemEnd> integer_{};
  std::array<float, ItemEnd> real_{};
  std::array<Text, ItemEnd> text_;
  Text scratch_;
};

}  // namespace

TableSpec weaponGroupTable() {
  return {"weapongrp", {}, makeSteps<WeaponGroup>, "unknown1 (0) and unknown2 (0)", &kLine};
}

}  // namespace datcodec
