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

constexpr Delims kNumber = "=[]";
constexpr Delims kString = "=[]{};";

// Single strings in file order.
enum Single {
  FaceIcon,
  HairMesh,
  HairTexture,
  FaceMesh,
  ChestMesh,
  LegsMesh,
  GlovesMesh,
  FeetMesh,
  ChestTexture,
  LegsTexture,
  GlovesTexture,
  FeetTexture,
  AttackEffect,
  kSingles
};

// Lists in file order.
enum List { AttackSound, VoiceHand, Voice1hs, Voice2hs, VoiceDual, VoicePole, VoiceFist, kLists };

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
    for (int s = ChestMesh; s <= AttackEffect; ++s) readSingle(in, static_cast<Single>(s));
    const int32_t walkAnimFrame = in.i32();
    skip(in, 2);
    readList(in, AttackSound);
    for (Text& s : defenseSound_) in.sizedWideString(s, NoneRule::Apply);
    for (Text& s : damageSound_) in.sizedWideString(s, NoneRule::Apply);
    for (int l = VoiceHand; l <= VoicePole; ++l) readList(in, static_cast<List>(l));
    skip(in, 3);
    readList(in, VoiceFist);
    const auto& s = singles_;
    const auto& l = lists_;
    formatLine(line,
               u"pc_begin\tclass_name=[]\tface_icon=[%s]\thair_mesh={[%s]}\thair_texture={[%s]}\tface_mesh={[%s]}"
               u"\tface_texture={[%s];[%s];[%s]}\tchest_mesh=[%s]\tchest_texture=[%s]\tlegs_mesh=[%s]"
               u"\tlegs_texture=[%s]\tfeet_mesh=[%s]\tfeet_texture=[%s]\tgloves_mesh=[%s]\tgloves_texture=[%s]"
               u"\tattack_effect=[%s]\twalkanimframe=%d\tdefense_sound={[%s];[%s];[%s];[%s];[%s]}"
               u"\tattack_sound={[%s]}\tdamage_sound={[%s];[%s];[%s]}\tvoice_sound_hand={[%s]}"
               u"\tvoice_sound_1hs={[%s]}\tvoice_sound_2hs={[%s]}\tvoice_sound_dual={[%s]}"
               u"\tvoice_sound_pole={[%s]}\tvoice_sound_bow={[none]}\tvoice_sound_fist={[%s]}\tpc_end\r\n",
               {s[FaceIcon],        s[HairMesh],         s[HairTexture],      s[FaceMesh],       faceTexture_[0],
                faceTexture_[1],    faceTexture_[2],     s[ChestMesh],        s[ChestTexture],   s[LegsMesh],
                s[LegsTexture],     s[FeetMesh],         s[FeetTexture],      s[GlovesMesh],     s[GlovesTexture],
                s[AttackEffect],    walkAnimFrame,       defenseSound_[0],    defenseSound_[1],  defenseSound_[2],
                defenseSound_[3],   defenseSound_[4],    l[AttackSound],      damageSound_[0],   damageSound_[1],
                damageSound_[2],    l[VoiceHand],        l[Voice1hs],         l[Voice2hs],       l[VoiceDual],
                l[VoicePole],       l[VoiceFist]});
  }

  // Tab fields 1 (pc_begin), 2 (class_name), 26 (voice_sound_bow) and 28
  // (pc_end) are not read; a line may end after tab field 26.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, 27);
    writeValue(f, 3, out);  // face_icon
    for (int32_t v : {1, 1, 1, 3}) out.i32(v);
    writeValue(f, 4, out);  // hair_mesh
    writeValue(f, 5, out);  // hair_texture
    writeValue(f, 6, out);  // face_mesh
    writeStrings(f, 7, 3, out);  // face_texture
    for (int k : {8, 10, 14, 12}) writeValue(f, k, out);  // chest, legs, gloves, feet meshes
    for (int k : {9, 11, 15, 13}) writeValue(f, k, out);  // chest, legs, gloves, feet textures
    writeValue(f, 16, out);                               // attack_effect
    out.i32(f.integer(17, kNumber));                      // walkanimframe
    for (int32_t v : {3, 5}) out.i32(v);
    writeCountedStringList(f, 19, out);  // attack_sound
    writeStrings(f, 18, 5, out);         // defense_sound
    writeStrings(f, 20, 3, out);         // damage_sound
    for (int k = 21; k <= 25; ++k) writeCountedStringList(f, k, out);  // voice_sound_hand to _pole
    for (int32_t v : {1, 0, 0}) out.i32(v);
    writeCountedStringList(f, 27, out);  // voice_sound_fist
  }

 private:
  void readSingle(DatReader& in, Single s) { in.sizedWideString(singles_[s], NoneRule::Apply); }
  void readList(DatReader& in, List l) {
    lists_[l].clear();
    readCountedStringList(in, lists_[l]);
  }
  static void skip(DatReader& in, int numbers) {
    for (int i = 0; i < numbers; ++i) in.i32();
  }

  static void writeValue(const TabFields& f, int k, DatWriter& out) {
    out.sizedWideString(f.value(k, kString), NoneRule::Apply);
  }

  // Tokens 2 to n + 1 of one pass over the field. An end token in a needed
  // place is an empty string; asking past it ends the run.
  static void writeStrings(const TabFields& f, int k, int n, DatWriter& out) {
    TokenCursor tokens = f.tokens(k, kString);
    tokens.next();  // the key
    for (int i = 0; i < n; ++i) out.sizedWideString(tokens.next(), NoneRule::Apply);
  }

  std::array<Text, kSingles> singles_;
  std::array<Text, 3> faceTexture_;
  std::array<Text, 5> defenseSound_;
  std::array<Text, 3> damageSound_;
  std::array<Text, kLists> lists_;
};

}  // namespace

TableSpec charGroupTable() {
  return {11, "chargrp-fc", TableLayout{.fixedRecordCount = 14, .zeroBytesBeforeTrailer = 104}, makeSteps<CharGroup>,
          "unknown_after_icon (1, 1, 1, 3), unknown_after_walkanimframe (3, 5) and unknown_after_pole (1, 0, 0)"};
}

}  // namespace datcodec
