// npcgrp: the client-side data of each NPC.
//
// Record, in file order: npc_id (int32), class_name, mesh_name
// (SizedWideString with the none rule), texture_name, texture_name_second
// (CountedStringList), property_list (integer list), npc_speed (float32), an
// unshown int32, attack_sound1, defense_sound1, damage_sound
// (CountedStringList), quest_be (int32), class_limit (integer list), the two
// level_limit values (int32 each), attack_effect (SizedWideString, none rule),
// an unshown int32, sound_radius, sound_vol, sound_random (float32 each),
// social, c3attr (int32 each).
//
// An integer list is a signed one-byte count, then that many int32 values; a
// count byte of 128 or more is negative and so no list. The two unshown numbers
// are written back as 0; npc_name, the collision values and silhouette are
// constants of the line with no record field.
#include "core/LineFormat.h"
#include "core/NumberList.h"
#include "core/Numbers.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/CountedStringList.h"

namespace datcodec {
namespace {

enum Field {
  kNpcBegin = 1, kNpcId, kNpcName, kNpcSpeed, kClassName, kMeshName, kTextureName, kTextureNameSecond, kCollisionRadius,
  kCollisionHeight, kAttackSound1, kDefenseSound1, kDamageSound, kSoundVol, kSoundRadius, kSoundRandom, kAttackEffect,
  kQuestBe, kLevelLimit, kClassLimit, kSilhouette, kPropertyList, kSocial, kC3Attr, kNpcEnd
};
constexpr LineField kFields[] = {
    {kNpcBegin, u"npc_begin", ValueKind::Marker},
    {kNpcId, u"npc_id", ValueKind::Integer, kValueDelims},
    {kNpcName, u"npc_name", ValueKind::Constant},
    {kNpcSpeed, u"npc_speed", ValueKind::Real, kValueDelims},
    {kClassName, u"class_name", ValueKind::Text, kStringDelims},
    {kMeshName, u"mesh_name", ValueKind::Text, kStringDelims},
    {kTextureName, u"texture_name", ValueKind::Text, kStringDelims},
    {kTextureNameSecond, u"texture_name_second", ValueKind::Text, kStringDelims},
    {kCollisionRadius, u"collision_radius", ValueKind::Constant},
    {kCollisionHeight, u"collision_height", ValueKind::Constant},
    {kAttackSound1, u"attack_sound1", ValueKind::Text, kStringDelims},
    {kDefenseSound1, u"defense_sound1", ValueKind::Text, kStringDelims},
    {kDamageSound, u"damage_sound", ValueKind::Text, kStringDelims},
    {kSoundVol, u"sound_vol", ValueKind::Real, kValueDelims},
    {kSoundRadius, u"sound_radius", ValueKind::Real, kValueDelims},
    {kSoundRandom, u"sound_random", ValueKind::Real, kValueDelims},
    {kAttackEffect, u"attack_effect", ValueKind::Text, kStringDelims},
    {kQuestBe, u"quest_be", ValueKind::Integer, kValueDelims},
    {kLevelLimit, u"level_limit", ValueKind::Integer, "=[]{}"},  // then split on ";"
    {kClassLimit, u"class_limit", ValueKind::Text, kStringDelims},
    {kSilhouette, u"silhouette", ValueKind::Constant},
    {kPropertyList, u"property_list", ValueKind::Text, kStringDelims},
    {kSocial, u"social", ValueKind::Integer, kValueDelims},
    {kC3Attr, u"c3attr", ValueKind::Integer, kValueDelims},
    {kNpcEnd, u"npc_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"npc_begin\tnpc_id=%d\tnpc_name=[]\tnpc_speed=%.0f\tclass_name=[%s]\tmesh_name=[%s]"
    u"\ttexture_name={[%s]}\ttexture_name_second={[%s]}\tcollision_radius=N/A\tcollision_height=N/A"
    u"\tattack_sound1={[%s]}\tdefense_sound1={[%s]}\tdamage_sound={[%s]}\tsound_vol=%.0f"
    u"\tsound_radius=%.0f\tsound_random=%.0f\tattack_effect=[%s]\tquest_be=%d\tlevel_limit={%d;%d}"
    u"\tclass_limit={%s}\tsilhouette={[]}\tproperty_list={%s}\tsocial=%d\tc3attr=%d\tnpc_end\r\n",
    kFields};
static_assert(kLine.check());

class NpcGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t npcId = in.i32();
    in.sizedWideString(className_, NoneRule::Apply);
    in.sizedWideString(meshName_, NoneRule::Apply);
    readCountedStringList(in, textureName_);
    readCountedStringList(in, textureNameSecond_);
    readIntegerList(in, propertyList_);
    const float npcSpeed = in.f32();
    in.i32();  // not shown
    readCountedStringList(in, attackSound1_);
    readCountedStringList(in, defenseSound1_);
    readCountedStringList(in, damageSound_);
    const int32_t questBe = in.i32();
    readIntegerList(in, classLimit_);
    const int32_t levelLow = in.i32();
    const int32_t levelHigh = in.i32();
    in.sizedWideString(attackEffect_, NoneRule::Apply);
    in.i32();  // not shown
    const float soundRadius = in.f32();
    const float soundVol = in.f32();
    const float soundRandom = in.f32();
    const int32_t social = in.i32();
    const int32_t c3attr = in.i32();
    formatLine(line, kLine,
               {{kNpcId, npcId},
                {kNpcSpeed, npcSpeed},
                {kClassName, className_},
                {kMeshName, meshName_},
                {kTextureName, textureName_},
                {kTextureNameSecond, textureNameSecond_},
                {kAttackSound1, attackSound1_},
                {kDefenseSound1, defenseSound1_},
                {kDamageSound, damageSound_},
                {kSoundVol, soundVol},
                {kSoundRadius, soundRadius},
                {kSoundRandom, soundRandom},
                {kAttackEffect, attackEffect_},
                {kQuestBe, questBe},
                {kLevelLimit, levelLow},
                {kLevelLimit, levelHigh},
                {kClassLimit, classLimit_},
                {kPropertyList, propertyList_},
                {kSocial, social},
                {kC3Attr, c3attr}});
  }

  // Tab fields 1 (npc_begin), 3 (npc_name), 9 and 10 (collision), 21
  // (silhouette) and 25 (npc_end) are not read.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kNpcEnd);
    out.i32(f.integer(kNpcId));
    out.sizedWideString(f.value(kClassName), NoneRule::Apply);
    out.sizedWideString(f.value(kMeshName), NoneRule::Apply);
    writeCountedStringList(f, kTextureName, out);
    writeCountedStringList(f, kTextureNameSecond, out);
    writeIntegerList(f, kPropertyList, out);
    out.f32(f.real32(kNpcSpeed));
    out.i32(0);
    writeCountedStringList(f, kAttackSound1, out);
    writeCountedStringList(f, kDefenseSound1, out);
    writeCountedStringList(f, kDamageSound, out);
    out.i32(f.integer(kQuestBe));
    writeIntegerList(f, kClassLimit, out);
    writeLevelLimit(f, kLevelLimit, out);
    out.sizedWideString(f.value(kAttackEffect), NoneRule::Apply);
    out.i32(0);
    out.f32(f.real32(kSoundRadius));
    out.f32(f.real32(kSoundVol));
    out.f32(f.real32(kSoundRandom));
    out.i32(f.integer(kSocial));
    out.i32(f.integer(kC3Attr));
  }

 private:
  // The values as signed decimals joined by ";".
  static void readIntegerList(DatReader& in, Text& joined) {
    const int8_t count = in.i8();
    if (count < 0) throw FormatError("an integer list has a count byte of 128 or more");
    readNumberList(in, count, ListNumber::Int32, joined);
  }

  // The tokens after the key, up to the end token. A field with no key at all
  // ends the run; more values than the count byte can hold end it too.
  static void writeIntegerList(const TabFields& f, int k, DatWriter& out) {
    const int count = f.valueCount(k);
    if (count > 127) {
      throw LineError(k, "tab field " + std::to_string(k) + " holds " + std::to_string(count) +
                             " values; an integer list holds at most 127");
    }
    out.i8(static_cast<int8_t>(count));
    writeNumberList(f, k, count, ListNumber::Int32, out);
  }

  // The value between the braces ("1;80") split again on ";"; a single number
  // leaves the second 0.
  static void writeLevelLimit(const TabFields& f, int k, DatWriter& out) {
    TokenCursor bounds(f.value(k), ";", k);
    const int32_t low = parseInteger(bounds.next());
    const int32_t high = parseInteger(bounds.next());
    out.i32(low);
    out.i32(high);
  }

  Text className_;
  Text meshName_;
  Text textureName_;
  Text textureNameSecond_;
  Text propertyList_;
  Text attackSound1_;
  Text defenseSound1_;
  Text damageSound_;
  Text classLimit_;
  Text attackEffect_;
};

}  // namespace

TableSpec npcGroupTable() {
  return {"npcgrp", {}, makeSteps<NpcGroup>, "unknown_after_speed (0) and unknown_after_effect (0)", &kLine};
}

}  // namespace datcodec
