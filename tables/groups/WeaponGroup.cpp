// weapongrp: graphics and combat properties of the weapons.
//
// Record, in file order (kFields below gives the order of the line):
//   1-9   ItemGroupHead, unknown1 = 0, unknown2 = 0 (not tested)
//   10    second icon           SizedWideString
//   11    second drop mesh      SizedWideString
//   12    second drop texture   SizedWideString
//   13    third icon            SizedWideString
//   14    icon (first icon)     SizedWideString
//   15    durability            int32
//   16    weight                int32
//   17    material_type         int32, group 0
//   18    crystallizable        int32
//   19    c3_attr1              int32
//   20    body_part             int32, group 4
//   21    animation             int32
//   22-24 mesh, texture, item_sound   CountedStringList
//   25-27 drop_sound, equip_sound, projectile   SizedWideString
//   28-30 random_damage, physical_damage, magical_damage   int32
//   31    weapon_type           int32, group 5
//   32    crystal_type          int32, group 3
//   33-39 critical, hit_modify, avoid_modify, shield_defense,
//         shield_defense_rate, attack_speed, mp_consume   int32
//   40-42 soulshot_count, spiritshot_count, curvature   int32
//   43    effect_c              SizedWideString, empty stays empty
//   44    effect_c_s            int32 v: 0 to 1000 is the byte count of
//                               a text that follows, else the bits of a float32
//   45-48 c3_attr2 to c3_attr5  float32
//   49    range_s               SizedWideString when c3_attr3 is 0.0, else float32
//   50-54 c3_attr6 to c3_attr10 float32
//   55    range2_s, range2_arg  when c3_attr4 is 0.0: two SizedWideStrings
//                               a and b, then 12 float32; else one float32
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
// Count of float32 values that follow the two range2_s strings when c3_attr4 is 0.0; decode joins
// them with ";" into range2_arg, and encode reads exactly this many tokens back from that field.
constexpr int kRangeArgs = 12;

// Tab field numbers in line order, counting item_begin as 1, so object_id is 2 and item_end is 53;
// they also index integer_, real_ and text_. The four drop numbers are 6 to 9, side by side, which
// writeItemGroupNumbers relies on.
enum Field {
  kItemBegin = 1, kObjectId, kObjectName, kBodyPart, kAnimation, kDropType, kDropAnimType, kDropRadius, kDropHeight,
  kProjectile, kCurvature, kDropMesh, kDropTexture, kIcon, kMesh, kTexture, kCrystallizable, kItemSound, kDropSound,
  kEquipSound, kWeight, kSoulshotCount, kSpiritshotCount, kMaterialType, kCrystalType, kPhysicalDamage, kRandomDamage,
  kWeaponType, kCritical, kHitModify, kAvoidModify, kShieldDefense, kShieldDefenseRate, kAttackSpeed, kMpConsume,
  kMagicalDamage, kDurability, kEffectC, kEffectCS, kC3Attr1, kC3Attr2, kC3Attr3, kC3Attr4, kC3Attr5, kRangeS, kC3Attr6,
  kC3Attr7, kC3Attr8, kC3Attr9, kC3Attr10, kRange2S, kRange2Arg, kItemEnd
};
// The mixed fields (effect_c_s, range_s, range2_s) are taken apart under the
// string delimiters in their string form and under the number ones otherwise.
constexpr LineField kFields[] = {
    {kItemBegin, u"item_begin", ValueKind::Marker},
    {kObjectId, u"object_id", ValueKind::Integer},
    {kObjectName, u"object_name", ValueKind::Constant},
    {kBodyPart, u"body_part", ValueKind::Text, "=[]{}"},
    {kAnimation, u"animation", ValueKind::Integer},
    {kDropType, u"drop_type", ValueKind::Integer},
    {kDropAnimType, u"drop_anim_type", ValueKind::Integer},
    {kDropRadius, u"drop_radius", ValueKind::Integer},
    {kDropHeight, u"drop_height", ValueKind::Integer},
    {kProjectile, u"projectile", ValueKind::Text, kStringDelims},
    {kCurvature, u"curvature", ValueKind::Integer},
    {kDropMesh, u"drop_mesh", ValueKind::Text, kStringDelims},
    {kDropTexture, u"drop_texture", ValueKind::Text, kStringDelims},
    {kIcon, u"icon", ValueKind::Text, kStringDelims},
    {kMesh, u"mesh", ValueKind::Text, kStringDelims},
    {kTexture, u"texture", ValueKind::Text, kStringDelims},
    {kCrystallizable, u"crystallizable", ValueKind::Integer},
    {kItemSound, u"item_sound", ValueKind::Text, kStringDelims},
    {kDropSound, u"drop_sound", ValueKind::Text, kStringDelims},
    {kEquipSound, u"equip_sound", ValueKind::Text, kStringDelims},
    {kWeight, u"weight", ValueKind::Integer},
    {kSoulshotCount, u"soulshot_count", ValueKind::Integer},
    {kSpiritshotCount, u"spiritshot_count", ValueKind::Integer},
    {kMaterialType, u"material_type", ValueKind::Text, kValueDelims},
    {kCrystalType, u"crystal_type", ValueKind::Text, kStringDelims},
    {kPhysicalDamage, u"physical_damage", ValueKind::Integer},
    {kRandomDamage, u"random_damage", ValueKind::Integer},
    {kWeaponType, u"weapon_type", ValueKind::Text, kStringDelims},
    {kCritical, u"critical", ValueKind::Integer},
    {kHitModify, u"hit_modify", ValueKind::Integer},
    {kAvoidModify, u"avoid_modify", ValueKind::Integer},
    {kShieldDefense, u"shield_defense", ValueKind::Integer},
    {kShieldDefenseRate, u"shield_defense_rate", ValueKind::Integer},
    {kAttackSpeed, u"attack_speed", ValueKind::Integer},
    {kMpConsume, u"mp_consume", ValueKind::Integer},
    {kMagicalDamage, u"magical_damage", ValueKind::Integer},
    {kDurability, u"durability", ValueKind::Integer},
    {kEffectC, u"effect_c", ValueKind::Text, kStringDelims},
    {kEffectCS, u"effect_c_s", ValueKind::Text, kStringDelims},
    {kC3Attr1, u"c3_attr1", ValueKind::Integer},
    {kC3Attr2, u"c3_attr2", ValueKind::Real},
    {kC3Attr3, u"c3_attr3", ValueKind::Real},
    {kC3Attr4, u"c3_attr4", ValueKind::Real},
    {kC3Attr5, u"c3_attr5", ValueKind::Real},
    {kRangeS, u"range_s", ValueKind::Text, kStringDelims},
    {kC3Attr6, u"c3_attr6", ValueKind::Real},
    {kC3Attr7, u"c3_attr7", ValueKind::Real},
    {kC3Attr8, u"c3_attr8", ValueKind::Real},
    {kC3Attr9, u"c3_attr9", ValueKind::Real},
    {kC3Attr10, u"c3_attr10", ValueKind::Real},
    {kRange2S, u"range2_s", ValueKind::Text, kStringDelims},
    {kRange2Arg, u"range2_arg", ValueKind::Text, "={};"},
    {kItemEnd, u"item_end", ValueKind::Marker},
};
// The mixed fields effect_c_s, range_s and range2_s have a bare %s because decode supplies their
// braces itself in string form ("{[...]}") and leaves them out in number form ("1.50"). Floats
// show two decimals.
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
// The build fails here if kLine.check() returns false for this layout and kFields.
static_assert(kLine.check());

// Tells the two forms of a mixed field apart by any "{" in the raw tab field. "range_s={[abc]}" is
// string form; "range_s=1.50" is number form.
bool isStringForm(const TabFields& f, int k) { return f[k].find(u'{') != TextView::npos; }

class WeaponGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  // Reads one record in file order and fills the arrays by tab field, then formats the line. The
  // multi-string fields, effect_c_s, range_s and range2_s are built by appending, so each is
  // cleared first.
  void decode(DatReader& in, Text& line) override {
    ConversionReporter& reporter = context().reporter;
    // The head reads only strings with NoneRule::Off, so an empty first drop mesh or texture stays
    // empty until orNone shows it as "none" below.
    head_.readNumbers(in);
    head_.readStrings(in, NoneRule::Off);
    in.sizedWideString(icon2_, NoneRule::Off);
    in.sizedWideString(dropMesh2_, NoneRule::Off);
    in.sizedWideString(dropTexture2_, NoneRule::Off);
    in.sizedWideString(icon3_, NoneRule::Off);
    in.sizedWideString(icon1_, NoneRule::Off);
    // A first string "m" and a second "x" give "m];[x", which the layout's "{[%s]}" shows as
    // "{[m];[x]}". An empty second adds nothing, and an empty first shows as "none".
    text_[kDropMesh].clear();
    appendMultiString(text_[kDropMesh], orNone(head_.dropMesh), dropMesh2_);
    text_[kDropTexture].clear();
    appendMultiString(text_[kDropTexture], orNone(head_.dropTexture), dropTexture2_);
    text_[kIcon].clear();
    appendMultiString(text_[kIcon], orNone(icon1_), icon2_, icon3_);

    // File order here is durability, weight, material_type, crystallizable, c3_attr1, body_part,
    // animation. The two enumeration values are held in locals and named once all seven are read.
    readIntegers(in, {kDurability, kWeight});
    const int32_t material = in.i32();
    readIntegers(in, {kCrystallizable, kC3Attr1});
    const int32_t bodyPart = in.i32();
    readIntegers(in, {kAnimation});
    // On a miss the name is left empty and the lookup reports it; decoding goes on.
    enumName(kEnumMaterialType, material, text_[kMaterialType], reporter);
    enumName(kEnumBodyPart, bodyPart, text_[kBodyPart], reporter);

    for (const Field k : {kMesh, kTexture, kItemSound}) readCountedStringList(in, text_[k], scratch_);
    // These three show "none" when empty, matching the NoneRule::Apply used when encode writes
    // them.
    for (const Field k : {kDropSound, kEquipSound, kProjectile}) readShownString(in, text_[k]);
    readIntegers(in, {kRandomDamage, kPhysicalDamage, kMagicalDamage});
    const int32_t weaponType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumWeaponType, weaponType, text_[kWeaponType], reporter);
    enumName(kEnumCrystalType, crystalType, text_[kCrystalType], reporter);
    readIntegers(in, {kCritical, kHitModify, kAvoidModify, kShieldDefense, kShieldDefenseRate, kAttackSpeed, kMpConsume,
                      kSoulshotCount, kSpiritshotCount, kCurvature});
    // Unlike the other single strings, effect_c shows an empty text as empty, and encode writes it
    // with NoneRule::Off.
    in.sizedWideString(text_[kEffectC], NoneRule::Off);

    Text& effectCS = text_[kEffectCS];
    effectCS.clear();
    const int32_t effect = in.i32();
    // A value of 0 to 1000 is a byte count, and that many bytes of text follow. Any other value is
    // a float's bits. 1.0f has bits 1065353216, so it shows as "1.00". A negative float has
    // negative bits and always shows as a number.
    if (effect >= 0 && effect <= kEffectTextMaxBytes) {
      in.wideText(effect, scratch_);
      appendBracketed(effectCS, scratch_);
    } else {
      appendFixed(effectCS, std::bit_cast<float>(effect), 2);
    }

    // c3_attr3 and c3_attr4 must be stored before range_s and range2_s are read, because they
    // select those fields' forms.
    for (const Field k : {kC3Attr2, kC3Attr3, kC3Attr4, kC3Attr5}) real_[k] = in.f32();
    Text& rangeS = text_[kRangeS];
    rangeS.clear();
    // An exact comparison; -0.0f also equals 0.0f and so selects the string form.
    if (real_[kC3Attr3] == 0.0f) {
      in.sizedWideString(scratch_, NoneRule::Off);
      appendBracketed(rangeS, scratch_);
    } else {
      appendFixed(rangeS, in.f32(), 2);
    }
    for (const Field k : {kC3Attr6, kC3Attr7, kC3Attr8, kC3Attr9, kC3Attr10}) real_[k] = in.f32();
    Text& range2S = text_[kRange2S];
    Text& range2Arg = text_[kRange2Arg];
    range2S.clear();
    range2Arg.clear();
    // String form: strings a and b, then 12 floats. a="x" and b="y" show as "{[x];[y]}". An empty
    // a shows "{[]}" without b, which is why writeRange2 takes b only after a non-empty a. In
    // number form range2_arg stays empty and shows "{}".
    if (real_[kC3Attr4] == 0.0f) {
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

    // Each helper pairs a field number with its array entry, so the list below reads in line
    // order.
    const auto integer = [this](Field k) { return FieldArg{k, integer_[k]}; };
    const auto real = [this](Field k) { return FieldArg{k, real_[k]}; };
    const auto text = [this](Field k) { return FieldArg{k, text_[k]}; };
    formatLine(line, kLine,
               {{kObjectId, head_.objectId},
                text(kBodyPart),
                integer(kAnimation),
                {kDropType, head_.dropType},
                {kDropAnimType, head_.dropAnimType},
                {kDropRadius, head_.dropRadius},
                {kDropHeight, head_.dropHeight},
                text(kProjectile),
                integer(kCurvature),
                text(kDropMesh),
                text(kDropTexture),
                text(kIcon),
                text(kMesh),
                text(kTexture),
                integer(kCrystallizable),
                text(kItemSound),
                text(kDropSound),
                text(kEquipSound),
                integer(kWeight),
                integer(kSoulshotCount),
                integer(kSpiritshotCount),
                text(kMaterialType),
                text(kCrystalType),
                integer(kPhysicalDamage),
                integer(kRandomDamage),
                text(kWeaponType),
                integer(kCritical),
                integer(kHitModify),
                integer(kAvoidModify),
                integer(kShieldDefense),
                integer(kShieldDefenseRate),
                integer(kAttackSpeed),
                integer(kMpConsume),
                integer(kMagicalDamage),
                integer(kDurability),
                text(kEffectC),
                text(kEffectCS),
                integer(kC3Attr1),
                real(kC3Attr2),
                real(kC3Attr3),
                real(kC3Attr4),
                real(kC3Attr5),
                text(kRangeS),
                real(kC3Attr6),
                real(kC3Attr7),
                real(kC3Attr8),
                real(kC3Attr9),
                real(kC3Attr10),
                text(kRange2S),
                text(kRange2Arg)});
  }

  // Tab fields 1, 3 and 53 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    // Tab fields are taken from the line up to item_end. The multi-string fields are split first
    // because their parts are written far apart in the record.
    const TabFields f(line, kLine, kItemEnd);
    const MultiString dropMesh = takeMultiString(f, kDropMesh, 2);
    const MultiString dropTexture = takeMultiString(f, kDropTexture, 2);
    const MultiString icon = takeMultiString(f, kIcon, 3);

    // Fields 1 to 7: tag 0, object_id from tab field 2, and the four drop numbers from tab fields
    // 6 to 9.
    writeItemGroupNumbers(out, 0, f, kObjectId, kDropType);
    // The first strings of the head use NoneRule::Apply, so "none" is stored empty. The extra
    // strings use Off and are stored as shown. This matches the order decode reads fields 8 to 14.
    out.sizedWideString(dropMesh.first, NoneRule::Apply);
    out.sizedWideString(dropTexture.first, NoneRule::Apply);
    out.sizedWideString(icon.second, NoneRule::Off);
    out.sizedWideString(dropMesh.second, NoneRule::Off);
    out.sizedWideString(dropTexture.second, NoneRule::Off);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(kDurability));
    out.i32(f.integer(kWeight));
    // A name that misses the group is stored as 0 and reported; encoding goes on.
    out.i32(enumValue(kEnumMaterialType, f.value(kMaterialType), scratch_, reporter));
    out.i32(f.integer(kCrystallizable));
    out.i32(f.integer(kC3Attr1));
    out.i32(enumValue(kEnumBodyPart, f.value(kBodyPart), scratch_, reporter));
    out.i32(f.integer(kAnimation));

    for (const Field k : {kMesh, kTexture, kItemSound}) writeCountedStringList(f, k, out);
    for (const Field k : {kDropSound, kEquipSound, kProjectile}) out.sizedWideString(f.value(k), NoneRule::Apply);
    for (const Field k : {kRandomDamage, kPhysicalDamage, kMagicalDamage}) out.i32(f.integer(k));
    out.i32(enumValue(kEnumWeaponType, f.value(kWeaponType), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(kCrystalType), scratch_, reporter));
    for (const Field k : {kCritical, kHitModify, kAvoidModify, kShieldDefense, kShieldDefenseRate, kAttackSpeed,
                          kMpConsume, kSoulshotCount, kSpiritshotCount, kCurvature}) {
      out.i32(f.integer(k));
    }
    out.sizedWideString(f.value(kEffectC), NoneRule::Off);

    writeEffectCS(f, out);
    // c3_attr3 and c3_attr4 are kept as written, so the mixed fields' forms are checked against
    // exactly the values a later decode will test.
    float attr3 = 0;
    float attr4 = 0;
    for (const Field k : {kC3Attr2, kC3Attr3, kC3Attr4, kC3Attr5}) {
      const float value = f.real32(k);
      if (k == kC3Attr3) attr3 = value;
      if (k == kC3Attr4) attr4 = value;
      out.f32(value);
    }
    // Both checks run before range_s is written. A disagreement throws instead of storing a record
    // that would read back in the other form.
    requireForm(f, kRangeS, attr3 == 0.0f, "range_s", "c3_attr3");
    requireForm(f, kRange2S, attr4 == 0.0f, "range2_s", "c3_attr4");
    if (isStringForm(f, kRangeS)) {
      out.sizedWideString(f.value(kRangeS), NoneRule::Off);
    } else {
      // kFields gives this field the string delimiters, so its number form is parsed again under
      // kValueDelims.
      out.f32(f.real32(kRangeS, kValueDelims));
    }
    for (const Field k : {kC3Attr6, kC3Attr7, kC3Attr8, kC3Attr9, kC3Attr10}) out.f32(f.real32(k));
    writeRange2(f, out);
  }

 private:
  // The "{" written here is what isStringForm finds when the line is encoded again.
  static void appendBracketed(Text& out, TextView text) {
    out += u"{[";
    out += text;
    out += u"]}";
  }

  // Reads one int32 per field, in the list's order, which callers give in file order.
  void readIntegers(DatReader& in, std::initializer_list<Field> fields) {
    for (const Field k : fields) integer_[k] = in.i32();
  }

  // A text needs a byte count of 0 to 1000 and a number bits outside that
  // range, or the field would read back in the other form.
  static void writeEffectCS(const TabFields& f, DatWriter& out) {
    // A text of at most 500 characters is at most 1000 bytes at two bytes each. That stays within
    // the byte counts decode reads as text; 501 characters would make a count of 1002 and read
    // back as float bits.
    if (isStringForm(f, kEffectCS)) {
      const TextView text = f.value(kEffectCS);
      if (text.size() > kEffectTextMaxBytes / 2) {
        throw LineError(kEffectCS, "effect_c_s holds " + std::to_string(text.size()) +
                                      " characters; a text there holds at most " +
                                      std::to_string(kEffectTextMaxBytes / 2));
      }
      out.sizedWideString(text, NoneRule::Off);
      return;
    }
    // Only positive bits from 1 to 1000 clash with a byte count; those are tiny positive floats.
    // 0.0 passes with bits 0, which reads back as an empty text "{[]}". A negative value has
    // negative bits and always passes.
    const float value = f.real32(kEffectCS, kValueDelims);
    const auto bits = std::bit_cast<int32_t>(value);
    if (bits > 0 && bits <= kEffectTextMaxBytes) {
      throw LineError(kEffectCS, "effect_c_s holds a number too close to 0 to be told from a text; write it as 0");
    }
    out.i32(bits);
  }

  // Decoding reads a mixed field as a string exactly when its selecting
  // attribute is 0.0; a line whose form and attribute disagree cannot be stored.
  static void requireForm(const TabFields& f, int k, bool selectsString, const char* field, const char* selector) {
    // Passes only when the field's string form agrees with its selector. Range_s in number form
    // with c3_attr3 0.0 throws the first message.
    if (isStringForm(f, k) == selectsString) return;
    throw LineError(k, std::string(field) + (selectsString ? " is a number, but " : " is a text, but ") + selector +
                           (selectsString ? " is 0, which makes it a text" : " is not 0, which makes it a number"));
  }

  // Number form writes one float32. String form writes strings a and b, then the 12 range2_arg
  // floats. The line must hold all 12 after its key.
  static void writeRange2(const TabFields& f, DatWriter& out) {
    if (!isStringForm(f, kRange2S)) {
      out.f32(f.real32(kRange2S, kValueDelims));
      return;
    }
    TokenCursor strings = f.tokens(kRange2S);
    strings.next();  // the key
    const TextView a = strings.next();
    // b is taken only after a non-empty a, mirroring decode, which shows b only in that case.
    const TextView b = a.empty() ? TextView() : strings.next();
    out.sizedWideString(a, NoneRule::Off);
    out.sizedWideString(b, NoneRule::Off);
    TokenCursor args = f.tokens(kRange2Arg);
    args.next();  // the key
    for (int i = 0; i < kRangeArgs; ++i) out.f32(static_cast<float>(parseReal(args.next())));
  }

  // Buffers reused from record to record; scratch_ serves as the temporary for effect_c_s and
  // range_s texts, the counted string lists and enumeration lookups.
  ItemGroupHead head_;
  Text icon1_, icon2_, icon3_, dropMesh2_, dropTexture2_, range2B_;
  // The values the line shows, by tab field.
  std::array<int32_t, kItemEnd> integer_{};
  std::array<float, kItemEnd> real_{};
  std::array<Text, kItemEnd> text_;
  Text scratch_;
};

}  // namespace

// The text names the two head numbers that no tab field holds; encode always writes both as 0.
TableSpec weaponGroupTable() {
  return {"weapongrp", {}, makeSteps<WeaponGroup>, "unknown1 (0) and unknown2 (0)", &kLine};
}

}  // namespace datcodec
