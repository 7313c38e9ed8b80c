// chargrp-fc: the look and sound of the player characters, 14 records.
//
// The file has no record count: 14 records, 104 zero bytes, the trailer.
//
// Record, in file order: face_icon, four unshown int32, hair_mesh,
// hair_texture, face_mesh, face_texture (three strings), the meshes of chest,
// legs, gloves and feet, the textures of chest, legs, gloves and feet,
// attack_effect, walkanimframe (int32), two unshown int32, attack_sound
// (CountedStringList), defense_sound (five strings), damage_sound (three
// strings), voice_sound_hand, _1hs, _2hs, _dual, _pole (CountedStringList
// each), three unshown int32, voice_sound_fist (CountedStringList). Every
// single string is a SizedWideString with the none rule.
//
// The unshown numbers are written back as the constants 1, 1, 1, 3 / 3, 5 /
// 1, 0, 0; class_name and voice_sound_bow are constants of the line.
#include <array>

#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/CountedStringList.h"

namespace datcodec {
namespace {

enum Field {
  kPcBegin = 1,
  kClassName,
  kFaceIcon,
  kHairMesh,
  kHairTexture,
  kFaceMesh,
  kFaceTexture,
  kChestMesh,
  kChestTexture,
  kLegsMesh,
  kLegsTexture,
  kFeetMesh,
  kFeetTexture,
  kGlovesMesh,
  kGlovesTexture,
  kAttackEffect,
  kWalkAnimFrame,
  kDefenseSound,
  kAttackSound,
  kDamageSound,
  kVoiceSoundHand,
  kVoiceSound1hs,
  kVoiceSound2hs,
  kVoiceSoundDual,
  kVoiceSoundPole,
  kVoiceSoundBow,
  kVoiceSoundFist,
  kPcEnd
};
constexpr LineField kFields[] = {
    {kPcBegin, u"pc_begin", ValueKind::Marker},
    {kClassName, u"class_name", ValueKind::Constant},
    {kFaceIcon, u"face_icon", ValueKind::Text, kStringDelims},
    {kHairMesh, u"hair_mesh", ValueKind::Text, kStringDelims},
    {kHairTexture, u"hair_texture", ValueKind::Text, kStringDelims},
    {kFaceMesh, u"face_mesh", ValueKind::Text, kStringDelims},
    {kFaceTexture, u"face_texture", ValueKind::Text, kStringDelims},
    {kChestMesh, u"chest_mesh", ValueKind::Text, kStringDelims},
    {kChestTexture, u"chest_texture", ValueKind::Text, kStringDelims},
    {kLegsMesh, u"legs_mesh", ValueKind::Text, kStringDelims},
    {kLegsTexture, u"legs_texture", ValueKind::Text, kStringDelims},
    {kFeetMesh, u"feet_mesh", ValueKind::Text, kStringDelims},
    {kFeetTexture, u"feet_texture", ValueKind::Text, kStringDelims},
    {kGlovesMesh, u"gloves_mesh", ValueKind::Text, kStringDelims},
    {kGlovesTexture, u"gloves_texture", ValueKind::Text, kStringDelims},
    {kAttackEffect, u"attack_effect", ValueKind::Text, kStringDelims},
    {kWalkAnimFrame, u"walkanimframe", ValueKind::Integer, kValueDelims},
    {kDefenseSound, u"defense_sound", ValueKind::Text, kStringDelims},
    {kAttackSound, u"attack_sound", ValueKind::Text, kStringDelims},
    {kDamageSound, u"damage_sound", ValueKind::Text, kStringDelims},
    {kVoiceSoundHand, u"voice_sound_hand", ValueKind::Text, kStringDelims},
    {kVoiceSound1hs, u"voice_sound_1hs", ValueKind::Text, kStringDelims},
    {kVoiceSound2hs, u"voice_sound_2hs", ValueKind::Text, kStringDelims},
    {kVoiceSoundDual, u"voice_sound_dual", ValueKind::Text, kStringDelims},
    {kVoiceSoundPole, u"voice_sound_pole", ValueKind::Text, kStringDelims},
    {kVoiceSoundBow, u"voice_sound_bow", ValueKind::Constant},
    {kVoiceSoundFist, u"voice_sound_fist", ValueKind::Text, kStringDelims},
    {kPcEnd, u"pc_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"pc_begin\tclass_name=[]\tface_icon=[%s]\thair_mesh={[%s]}\thair_texture={[%s]}\tface_mesh={[%s]}"
    u"\tface_texture={[%s];[%s];[%s]}\tchest_mesh=[%s]\tchest_texture=[%s]\tlegs_mesh=[%s]"
    u"\tlegs_texture=[%s]\tfeet_mesh=[%s]\tfeet_texture=[%s]\tgloves_mesh=[%s]\tgloves_texture=[%s]"
    u"\tattack_effect=[%s]\twalkanimframe=%d\tdefense_sound={[%s];[%s];[%s];[%s];[%s]}"
    u"\tattack_sound={[%s]}\tdamage_sound={[%s];[%s];[%s]}\tvoice_sound_hand={[%s]}"
    u"\tvoice_sound_1hs={[%s]}\tvoice_sound_2hs={[%s]}\tvoice_sound_dual={[%s]}"
    u"\tvoice_sound_pole={[%s]}\tvoice_sound_bow={[none]}\tvoice_sound_fist={[%s]}\tpc_end\r\n",
    kFields};
static_assert(kLine.check());

class CharGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    readSingle(in, kFaceIcon);
    skip(in, 4);
    readSingle(in, kHairMesh);
    readSingle(in, kHairTexture);
    readSingle(in, kFaceMesh);
    for (Text& s : faceTexture_) in.sizedWideString(s, NoneRule::Apply);
    for (const Field k : {kChestMesh, kLegsMesh, kGlovesMesh, kFeetMesh, kChestTexture, kLegsTexture, kGlovesTexture,
                          kFeetTexture, kAttackEffect}) {
      readSingle(in, k);
    }
    const int32_t walkAnimFrame = in.i32();
    skip(in, 2);
    readList(in, kAttackSound);
    for (Text& s : defenseSound_) in.sizedWideString(s, NoneRule::Apply);
    for (Text& s : damageSound_) in.sizedWideString(s, NoneRule::Apply);
    for (int k = kVoiceSoundHand; k <= kVoiceSoundPole; ++k) readList(in, static_cast<Field>(k));
    skip(in, 3);
    readList(in, kVoiceSoundFist);
    const auto shown = [this](Field k) { return FieldArg{k, shown_[k]}; };
    formatLine(line, kLine,
               {shown(kFaceIcon),
                shown(kHairMesh),
                shown(kHairTexture),
                shown(kFaceMesh),
                {kFaceTexture, faceTexture_[0]},
                {kFaceTexture, faceTexture_[1]},
                {kFaceTexture, faceTexture_[2]},
                shown(kChestMesh),
                shown(kChestTexture),
                shown(kLegsMesh),
                shown(kLegsTexture),
                shown(kFeetMesh),
                shown(kFeetTexture),
                shown(kGlovesMesh),
                shown(kGlovesTexture),
                shown(kAttackEffect),
                {kWalkAnimFrame, walkAnimFrame},
                {kDefenseSound, defenseSound_[0]},
                {kDefenseSound, defenseSound_[1]},
                {kDefenseSound, defenseSound_[2]},
                {kDefenseSound, defenseSound_[3]},
                {kDefenseSound, defenseSound_[4]},
                shown(kAttackSound),
                {kDamageSound, damageSound_[0]},
                {kDamageSound, damageSound_[1]},
                {kDamageSound, damageSound_[2]},
                shown(kVoiceSoundHand),
                shown(kVoiceSound1hs),
                shown(kVoiceSound2hs),
                shown(kVoiceSoundDual),
                shown(kVoiceSoundPole),
                shown(kVoiceSoundFist)});
  }

  // Tab fields 1 (pc_begin), 2 (class_name), 26 (voice_sound_bow) and 28
  // (pc_end) are not read; a line may end after tab field 26.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kVoiceSoundFist);
    writeValue(f, kFaceIcon, out);
    for (int32_t v : {1, 1, 1, 3}) out.i32(v);
    writeValue(f, kHairMesh, out);
    writeValue(f, kHairTexture, out);
    writeValue(f, kFaceMesh, out);
    writeStrings(f, kFaceTexture, 3, out);
    for (const Field k : {kChestMesh, kLegsMesh, kGlovesMesh, kFeetMesh}) writeValue(f, k, out);
    for (const Field k : {kChestTexture, kLegsTexture, kGlovesTexture, kFeetTexture}) writeValue(f, k, out);
    writeValue(f, kAttackEffect, out);
    out.i32(f.integer(kWalkAnimFrame));
    for (int32_t v : {3, 5}) out.i32(v);
    writeCountedStringList(f, kAttackSound, out);
    writeStrings(f, kDefenseSound, 5, out);
    writeStrings(f, kDamageSound, 3, out);
    for (int k = kVoiceSoundHand; k <= kVoiceSoundPole; ++k) writeCountedStringList(f, k, out);
    for (int32_t v : {1, 0, 0}) out.i32(v);
    writeCountedStringList(f, kVoiceSoundFist, out);
  }

 private:
  void readSingle(DatReader& in, Field k) { in.sizedWideString(shown_[k], NoneRule::Apply); }
  void readList(DatReader& in, Field k) {
    readCountedStringList(in, shown_[k]);
  }
  static void skip(DatReader& in, int numbers) {
    for (int i = 0; i < numbers; ++i) in.i32();
  }

  static void writeValue(const TabFields& f, Field k, DatWriter& out) {
    out.sizedWideString(f.value(k), NoneRule::Apply);
  }

  // Tokens 2 to n + 1 of one pass over the field. An end token in a needed
  // place is an empty string; asking past it ends the run.
  static void writeStrings(const TabFields& f, Field k, int n, DatWriter& out) {
    TokenCursor tokens = f.tokens(k);
    tokens.next();  // the key
    for (int i = 0; i < n; ++i) out.sizedWideString(tokens.next(), NoneRule::Apply);
  }

  // The single strings and lists, by tab field.
  std::array<Text, kPcEnd> shown_;
  std::array<Text, 3> faceTexture_;
  std::array<Text, 5> defenseSound_;
  std::array<Text, 3> damageSound_;
};

}  // namespace

TableSpec charGroupTable() {
  return {"chargrp-fc", TableLayout{.fixedRecordCount = 14, .zeroBytesBeforeTrailer = 104},
          makeSteps<CharGroup>,
          "unknown_after_icon (1, 1, 1, 3), unknown_after_walkanimframe (3, 5) and unknown_after_pole (1, 0, 0)",
          &kLine};
}

}  // namespace datcodec
