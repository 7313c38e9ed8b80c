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
  PcBegin = 1, ClassName, FaceIcon, HairMesh, HairTexture, FaceMesh, FaceTexture, ChestMesh, ChestTexture, LegsMesh,
  LegsTexture, FeetMesh, FeetTexture, GlovesMesh, GlovesTexture, AttackEffect, WalkAnimFrame, DefenseSound,
  AttackSound, DamageSound, VoiceSoundHand, VoiceSound1hs, VoiceSound2hs, VoiceSoundDual, VoiceSoundPole,
  VoiceSoundBow, VoiceSoundFist, PcEnd
};
constexpr LineField kFields[] = {
    {PcBegin, u"pc_begin", ValueKind::Marker},
    {ClassName, u"class_name", ValueKind::Constant},
    {FaceIcon, u"face_icon", ValueKind::Text, kStringDelims},
    {HairMesh, u"hair_mesh", ValueKind::Text, kStringDelims},
    {HairTexture, u"hair_texture", ValueKind::Text, kStringDelims},
    {FaceMesh, u"face_mesh", ValueKind::Text, kStringDelims},
    {FaceTexture, u"face_texture", ValueKind::Text, kStringDelims},
    {ChestMesh, u"chest_mesh", ValueKind::Text, kStringDelims},
    {ChestTexture, u"chest_texture", ValueKind::Text, kStringDelims},
    {LegsMesh, u"legs_mesh", ValueKind::Text, kStringDelims},
    {LegsTexture, u"legs_texture", ValueKind::Text, kStringDelims},
    {FeetMesh, u"feet_mesh", ValueKind::Text, kStringDelims},
    {FeetTexture, u"feet_texture", ValueKind::Text, kStringDelims},
    {GlovesMesh, u"gloves_mesh", ValueKind::Text, kStringDelims},
    {GlovesTexture, u"gloves_texture", ValueKind::Text, kStringDelims},
    {AttackEffect, u"attack_effect", ValueKind::Text, kStringDelims},
    {WalkAnimFrame, u"walkanimframe", ValueKind::Integer, kValueDelims},
    {DefenseSound, u"defense_sound", ValueKind::Text, kStringDelims},
    {AttackSound, u"attack_sound", ValueKind::Text, kStringDelims},
    {DamageSound, u"damage_sound", ValueKind::Text, kStringDelims},
    {VoiceSoundHand, u"voice_sound_hand", ValueKind::Text, kStringDelims},
    {VoiceSound1hs, u"voice_sound_1hs", ValueKind::Text, kStringDelims},
    {VoiceSound2hs, u"voice_sound_2hs", ValueKind::Text, kStringDelims},
    {VoiceSoundDual, u"voice_sound_dual", ValueKind::Text, kStringDelims},
    {VoiceSoundPole, u"voice_sound_pole", ValueKind::Text, kStringDelims},
    {VoiceSoundBow, u"voice_sound_bow", ValueKind::Constant},
    {VoiceSoundFist, u"voice_sound_fist", ValueKind::Text, kStringDelims},
    {PcEnd, u"pc_end", ValueKind::Marker},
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
    readSingle(in, FaceIcon);
    skip(in, 4);
    readSingle(in, HairMesh);
    readSingle(in, HairTexture);
    readSingle(in, FaceMesh);
    for (Text& s : faceTexture_) in.sizedWideString(s, NoneRule::Apply);
    for (const Field k : {ChestMesh, LegsMesh, GlovesMesh, FeetMesh, ChestTexture, LegsTexture, GlovesTexture,
                          FeetTexture, AttackEffect}) {
      readSingle(in, k);
    }
    const int32_t walkAnimFrame = in.i32();
    skip(in, 2);
    readList(in, AttackSound);
    for (Text& s : defenseSound_) in.sizedWideString(s, NoneRule::Apply);
    for (Text& s : damageSound_) in.sizedWideString(s, NoneRule::Apply);
    for (int k = VoiceSoundHand; k <= VoiceSoundPole; ++k) readList(in, static_cast<Field>(k));
    skip(in, 3);
    readList(in, VoiceSoundFist);
    const auto shown = [this](Field k) { return FieldArg{k, shown_[k]}; };
    formatLine(line, kLine,
               {shown(FaceIcon),
                shown(HairMesh),
                shown(HairTexture),
                shown(FaceMesh),
                {FaceTexture, faceTexture_[0]},
                {FaceTexture, faceTexture_[1]},
                {FaceTexture, faceTexture_[2]},
                shown(ChestMesh),
                shown(ChestTexture),
                shown(LegsMesh),
                shown(LegsTexture),
                shown(FeetMesh),
                shown(FeetTexture),
                shown(GlovesMesh),
                shown(GlovesTexture),
                shown(AttackEffect),
                {WalkAnimFrame, walkAnimFrame},
                {DefenseSound, defenseSound_[0]},
                {DefenseSound, defenseSound_[1]},
                {DefenseSound, defenseSound_[2]},
                {DefenseSound, defenseSound_[3]},
                {DefenseSound, defenseSound_[4]},
                shown(AttackSound),
                {DamageSound, damageSound_[0]},
                {DamageSound, damageSound_[1]},
                {DamageSound, damageSound_[2]},
                shown(VoiceSoundHand),
                shown(VoiceSound1hs),
                shown(VoiceSound2hs),
                shown(VoiceSoundDual),
                shown(VoiceSoundPole),
                shown(VoiceSoundFist)});
  }

  // Tab fields 1 (pc_begin), 2 (class_name), 26 (voice_sound_bow) and 28
  // (pc_end) are not read; a line may end after tab field 26.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, VoiceSoundFist);
    writeValue(f, FaceIcon, out);
    for (int32_t v : {1, 1, 1, 3}) out.i32(v);
    writeValue(f, HairMesh, out);
    writeValue(f, HairTexture, out);
    writeValue(f, FaceMesh, out);
    writeStrings(f, FaceTexture, 3, out);
    for (const Field k : {ChestMesh, LegsMesh, GlovesMesh, FeetMesh}) writeValue(f, k, out);
    for (const Field k : {ChestTexture, LegsTexture, GlovesTexture, FeetTexture}) writeValue(f, k, out);
    writeValue(f, AttackEffect, out);
    out.i32(f.integer(WalkAnimFrame));
    for (int32_t v : {3, 5}) out.i32(v);
    writeCountedStringList(f, AttackSound, out);
    writeStrings(f, DefenseSound, 5, out);
    writeStrings(f, DamageSound, 3, out);
    for (int k = VoiceSoundHand; k <= VoiceSoundPole; ++k) writeCountedStringList(f, k, out);
    for (int32_t v : {1, 0, 0}) out.i32(v);
    writeCountedStringList(f, VoiceSoundFist, out);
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
  std::array<Text, PcEnd> shown_;
  std::array<Text, 3> faceTexture_;
  std::array<Text, 5> defenseSound_;
  std::array<Text, 3> damageSound_;
};

}  // namespace

TableSpec charGroupTable() {
  return {"chargrp-fc", TableLayout{.fixedRecordCount = 14, .zeroBytesBeforeTrailer = 104},
          makeSteps<CharGroup>,
          "unknown_after_icon (1, 1, 1, 3), unknown_after_walkanimframe (3, 5) and unknown_after_pole (1, 0, 0)", &kLine};
}

}  // namespace datcodec
