// armorgrp-fc: graphics and defence properties of armour and jewellery.
//
// Record, in file order (kFields below gives the order of the line):
//   1-9   ItemGroupHead, unknown1 = 1, unknown2 = 0 (not tested)
//   10    second icon           SizedWideString
//   11-12 unknown8, unknown9    int32, not shown (written 0)
//   13    third icon            SizedWideString
//   14    icon (first icon)     SizedWideString
//   15    durability            int32
//   16    weight                int32
//   17    material_type         int32, group 0
//   18    crystallizable        int32
//   19    c3_attr1              int32
//   20    body_part             int32, group 4
//   21-48 28 mesh and texture lists, CountedStringList each
//         (the file holds the variants fighter, dark elf, dwarf, elf,
//         magic, orc, shaman; the line fighter, magic, elf, dark elf,
//         dwarf, orc, shaman: kListsInFileOrder below)
//   49-51 unknown10, unknown11, unknown12   int32, not shown (written 0, 0, 1)
//   52    npc_mesh              SizedWideString
//   53    unknown13             int32, not shown (written 1)
//   54    npc_texture           SizedWideString
//   55    attack_effect         SizedWideString
//   56    item_sound            CountedStringList
//   57-58 drop_sound, equip_sound   SizedWideString
//   59    armor_type            int32, group 6
//   60    crystal_type          int32, group 3
//   61-64 avoid_modify, physical_defense, magical_defense, mp_bonus   int32
// Strings show "none" when empty and store "none" empty, except the second
// and third icons, which are taken as they stand. The line ends in item_end,
// which encoding does not need.
#include <array>
#include <initializer_list>

#include "core/Enums.h"
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/CountedStringList.h"
#include "tables/groups/ItemGroupHead.h"

namespace datcodec {
namespace {

// Numbers the line's tab fields from 1 in line order, so item_end is 57. The values index integer_
// and text_, whose size kItemEnd leaves slot 0 unused and item_end unstored. The file stores the
// same values in a different order.
enum Field {
  kItemBegin = 1, kObjectId, kObjectName, kBodyPart, kDropType, kDropAnimType, kDropRadius, kDropHeight, kDropMesh,
  kDropTexture, kIcon, kMFighterMesh, kMFighterTexture, kFFighterMesh, kFFighterTexture, kMMagicMesh, kMMagicTexture,
  kFMagicMesh, kFMagicTexture, kMElfMesh, kMElfTexture, kFElfMesh, kFElfTexture, kMDarkElfMesh, kMDarkElfTexture,
  kFDarkElfMesh, kFDarkElfTexture, kMDwarfMesh, kMDwarfTexture, kFDwarfMesh, kFDwarfTexture, kMOrcMesh, kMOrcTexture,
  kFOrcMesh, kFOrcTexture, kMShamanMesh, kMShamanTexture, kFShamanMesh, kFShamanTexture, kNpcMesh, kNpcTexture,
  kCrystallizable, kItemSound, kDropSound, kEquipSound, kAttackEffect, kArmorType, kWeight, kMaterialType, kCrystalType,
  kAvoidModify, kDurability, kPhysicalDefense, kMagicalDefense, kMpBonus, kC3Attr1, kItemEnd
};
// Holds one entry per Field in the same order, giving the name the line uses and how its value is
// read. Text fields also carry the delimiters that surround the value.
constexpr LineField kFields[] = {
    {kItemBegin, u"item_begin", ValueKind::Marker},
    {kObjectId, u"object_id", ValueKind::Integer},
    {kObjectName, u"object_name", ValueKind::Constant},
    {kBodyPart, u"body_part", ValueKind::Text, "=[]{}"},
    {kDropType, u"drop_type", ValueKind::Integer},
    {kDropAnimType, u"drop_anim_type", ValueKind::Integer},
    {kDropRadius, u"drop_radius", ValueKind::Integer},
    {kDropHeight, u"drop_height", ValueKind::Integer},
    {kDropMesh, u"drop_mesh", ValueKind::Text, kStringDelims},
    {kDropTexture, u"drop_texture", ValueKind::Text, kStringDelims},
    {kIcon, u"icon", ValueKind::Text, kStringDelims},
    {kMFighterMesh, u"mfighter_mesh", ValueKind::Text, kStringDelims},
    {kMFighterTexture, u"mfighter_texture", ValueKind::Text, kStringDelims},
    {kFFighterMesh, u"ffighter_mesh", ValueKind::Text, kStringDelims},
    {kFFighterTexture, u"ffighter_texture", ValueKind::Text, kStringDelims},
    {kMMagicMesh, u"mmagic_mesh", ValueKind::Text, kStringDelims},
    {kMMagicTexture, u"mmagic_texture", ValueKind::Text, kStringDelims},
    {kFMagicMesh, u"fmagic_mesh", ValueKind::Text, kStringDelims},
    {kFMagicTexture, u"fmagic_texture", ValueKind::Text, kStringDelims},
    {kMElfMesh, u"melf_mesh", ValueKind::Text, kStringDelims},
    {kMElfTexture, u"melf_texture", ValueKind::Text, kStringDelims},
    {kFElfMesh, u"felf_mesh", ValueKind::Text, kStringDelims},
    {kFElfTexture, u"felf_texture", ValueKind::Text, kStringDelims},
    {kMDarkElfMesh, u"mdarkelf_mesh", ValueKind::Text, kStringDelims},
    {kMDarkElfTexture, u"mdarkelf_texture", ValueKind::Text, kStringDelims},
    {kFDarkElfMesh, u"fdarkelf_mesh", ValueKind::Text, kStringDelims},
    {kFDarkElfTexture, u"fdarkelf_texture", ValueKind::Text, kStringDelims},
    {kMDwarfMesh, u"mdwarf_mesh", ValueKind::Text, kStringDelims},
    {kMDwarfTexture, u"mdwarf_texture", ValueKind::Text, kStringDelims},
    {kFDwarfMesh, u"fdwarf_mesh", ValueKind::Text, kStringDelims},
    {kFDwarfTexture, u"fdwarf_texture", ValueKind::Text, kStringDelims},
    {kMOrcMesh, u"morc_mesh", ValueKind::Text, kStringDelims},
    {kMOrcTexture, u"morc_texture", ValueKind::Text, kStringDelims},
    {kFOrcMesh, u"forc_mesh", ValueKind::Text, kStringDelims},
    {kFOrcTexture, u"forc_texture", ValueKind::Text, kStringDelims},
    {kMShamanMesh, u"mshaman_mesh", ValueKind::Text, kStringDelims},
    {kMShamanTexture, u"mshaman_texture", ValueKind::Text, kStringDelims},
    {kFShamanMesh, u"fshaman_mesh", ValueKind::Text, kStringDelims},
    {kFShamanTexture, u"fshaman_texture", ValueKind::Text, kStringDelims},
    {kNpcMesh, u"npc_mesh", ValueKind::Text, kStringDelims},
    {kNpcTexture, u"npc_texture", ValueKind::Text, kStringDelims},
    {kCrystallizable, u"crystallizable", ValueKind::Integer},
    {kItemSound, u"item_sound", ValueKind::Text, kStringDelims},
    {kDropSound, u"drop_sound", ValueKind::Text, kStringDelims},
    {kEquipSound, u"equip_sound", ValueKind::Text, kStringDelims},
    {kAttackEffect, u"attack_effect", ValueKind::Text, kStringDelims},
    {kArmorType, u"armor_type", ValueKind::Text, kValueDelims},
    {kWeight, u"weight", ValueKind::Integer},
    {kMaterialType, u"material_type", ValueKind::Text, kValueDelims},
    {kCrystalType, u"crystal_type", ValueKind::Text, kValueDelims},
    {kAvoidModify, u"avoid_modify", ValueKind::Integer},
    {kDurability, u"durability", ValueKind::Integer},
    {kPhysicalDefense, u"physical_defense", ValueKind::Integer},
    {kMagicalDefense, u"magical_defense", ValueKind::Integer},
    {kMpBonus, u"mp_bonus", ValueKind::Integer},
    {kC3Attr1, u"c3_attr1", ValueKind::Integer},
    {kItemEnd, u"item_end", ValueKind::Marker},
};
// One placeholder per field except object_name, which is always written as "[]". Lists and the
// icon sit in {[...]}, single strings in [...], and enum names appear bare.
constexpr LineLayout kLine{
    u"item_begin\tobject_id=%d\tobject_name=[]\tbody_part={%s}\tdrop_type=%d\tdrop_anim_type=%d\tdrop_radius=%d\t"
    u"drop_height=%d\tdrop_mesh={[%s]}\tdrop_texture={[%s]}\ticon={[%s]}\tmfighter_mesh={[%s]}\t"
    u"mfighter_texture={[%s]}\tffighter_mesh={[%s]}\tffighter_texture={[%s]}\tmmagic_mesh={[%s]}\t"
    u"mmagic_texture={[%s]}\tfmagic_mesh={[%s]}\tfmagic_texture={[%s]}\tmelf_mesh={[%s]}\tmelf_texture={[%s]}\t"
    u"felf_mesh={[%s]}\tfelf_texture={[%s]}\tmdarkelf_mesh={[%s]}\tmdarkelf_texture={[%s]}\t"
    u"fdarkelf_mesh={[%s]}\tfdarkelf_texture={[%s]}\tmdwarf_mesh={[%s]}\tmdwarf_texture={[%s]}\t"
    u"fdwarf_mesh={[%s]}\tfdwarf_texture={[%s]}\tmorc_mesh={[%s]}\tmorc_texture={[%s]}\tforc_mesh={[%s]}\t"
    u"forc_texture={[%s]}\tmshaman_mesh={[%s]}\tmshaman_texture={[%s]}\tfshaman_mesh={[%s]}\t"
    u"fshaman_texture={[%s]}\tnpc_mesh={[%s]}\tnpc_texture={[%s]}\tcrystallizable=%d\titem_sound={[%s]}\t"
    u"drop_sound=[%s]\tequip_sound=[%s]\tattack_effect=[%s]\tarmor_type=%s\tweight=%d\tmaterial_type=%s\t"
    u"crystal_type=%s\tavoid_modify=%d\tdurability=%d"
    u"\tphysical_defense=%d\tmagical_defense=%d\tmp_bonus=%d\tc3_attr1=%d\titem_end\r\n",
    kFields};
// check() is evaluated at compile time, so a layout that fails it stops the build rather than a
// run.
static_assert(kLine.check());

// The 28 lists in file order (the line has fighter, magic, elf, dark elf,
// dwarf, orc, shaman).
constexpr Field kListsInFileOrder[] = {
    kMFighterMesh, kMFighterTexture, kFFighterMesh, kFFighterTexture,
    kMDarkElfMesh, kMDarkElfTexture, kFDarkElfMesh, kFDarkElfTexture,
    kMDwarfMesh, kMDwarfTexture, kFDwarfMesh, kFDwarfTexture,
    kMElfMesh, kMElfTexture, kFElfMesh, kFElfTexture,
    kMMagicMesh, kMMagicTexture, kFMagicMesh, kFMagicTexture,
    kMOrcMesh, kMOrcTexture, kFOrcMesh, kFOrcTexture,
    kMShamanMesh, kMShamanTexture, kFShamanMesh, kFShamanTexture,
};

// Turns one record into one line (decode) and one line into one record (encode). The members are
// per-record work space that each record overwrites.
class ArmorGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    ConversionReporter& reporter = context().reporter;
    // The drop mesh and texture are read without "none"; orNone adds it only when the line is
    // formatted.
    head_.readNumbers(in);
    head_.readStrings(in, NoneRule::Off);
    // The file holds the second icon, two unknowns, the third icon and then the first, while the
    // line lists them first, second, third. The three raw strings are therefore kept until all are
    // read.
    in.sizedWideString(icon2_, NoneRule::Off);
    in.i32();  // unknown8
    in.i32();  // unknown9
    in.sizedWideString(icon3_, NoneRule::Off);
    in.sizedWideString(icon1_, NoneRule::Off);
    // Needed because appendMultiString appends and text_ keeps the previous record's value.
    text_[kIcon].clear();
    // Only the first icon shows "none" when empty; the second and third are shown as stored.
    appendMultiString(text_[kIcon], orNone(icon1_), icon2_, icon3_);

    readIntegers(in, {kDurability, kWeight});
    // Material and body part lie among the plain integers in the file. They are read into locals
    // in file order and named afterwards.
    const int32_t material = in.i32();
    readIntegers(in, {kCrystallizable, kC3Attr1});
    const int32_t bodyPart = in.i32();
    enumName(kEnumMaterialType, material, text_[kMaterialType], reporter);
    enumName(kEnumBodyPart, bodyPart, text_[kBodyPart], reporter);

    // Each list goes into its own field slot, so formatLine restores line order regardless of the
    // file's variant order.
    for (const Field k : kListsInFileOrder) readList(in, k);

    // These three are skipped, and encode writes 0, 0, 1 in their place whatever the source file
    // held.
    in.i32();  // unknown10
    in.i32();  // unknown11
    in.i32();  // unknown12
    readShownString(in, text_[kNpcMesh]);
    in.i32();  // unknown13
    readShownString(in, text_[kNpcTexture]);
    readShownString(in, text_[kAttackEffect]);
    readList(in, kItemSound);
    readShownString(in, text_[kDropSound]);
    readShownString(in, text_[kEquipSound]);
    // Both types are read before either is named, keeping the reads in file order.
    const int32_t armorType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumArmorType, armorType, text_[kArmorType], reporter);
    enumName(kEnumCrystalType, crystalType, text_[kCrystalType], reporter);
    readIntegers(in, {kAvoidModify, kPhysicalDefense, kMagicalDefense, kMpBonus});

    // Each helper pairs a field with its stored value. The argument list below must follow the
    // placeholder order of kLine.
    const auto integer = [this](Field k) { return FieldArg{k, integer_[k]}; };
    const auto text = [this](Field k) { return FieldArg{k, text_[k]}; };
    // object_name has no argument because its value is constant.
    formatLine(
        line, kLine,
        {{kObjectId, head_.objectId}, text(kBodyPart), {kDropType, head_.dropType}, {kDropAnimType, head_.dropAnimType},
         {kDropRadius, head_.dropRadius}, {kDropHeight, head_.dropHeight}, {kDropMesh, orNone(head_.dropMesh)},
         {kDropTexture, orNone(head_.dropTexture)}, text(kIcon),
         text(kMFighterMesh), text(kMFighterTexture), text(kFFighterMesh), text(kFFighterTexture),
         text(kMMagicMesh), text(kMMagicTexture), text(kFMagicMesh), text(kFMagicTexture),
         text(kMElfMesh), text(kMElfTexture), text(kFElfMesh), text(kFElfTexture),
         text(kMDarkElfMesh), text(kMDarkElfTexture), text(kFDarkElfMesh), text(kFDarkElfTexture),
         text(kMDwarfMesh), text(kMDwarfTexture), text(kFDwarfMesh), text(kFDwarfTexture),
         text(kMOrcMesh), text(kMOrcTexture), text(kFOrcMesh), text(kFOrcTexture),
         text(kMShamanMesh), text(kMShamanTexture), text(kFShamanMesh), text(kFShamanTexture),
         text(kNpcMesh), text(kNpcTexture), integer(kCrystallizable), text(kItemSound), text(kDropSound),
         text(kEquipSound), text(kAttackEffect), text(kArmorType), integer(kWeight), text(kMaterialType),
         text(kCrystalType), integer(kAvoidModify), integer(kDurability), integer(kPhysicalDefense),
         integer(kMagicalDefense), integer(kMpBonus), integer(kC3Attr1)});
  }

  // Tab fields 1 and 3 are taken but not used; item_end (57) is not taken.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    // Splits the line only up to c3_attr1, so a line without item_end still encodes.
    const TabFields f(line, kLine, kC3Attr1);
    // The icon field is split into up to three parts, undoing the appendMultiString of decode.
    const MultiString icon = takeMultiString(f, kIcon, 3);

    // Writes the head numbers from object_id through drop_type, passing 1 to
    // writeItemGroupNumbers.
    writeItemGroupNumbers(out, 1, f, kObjectId, kDropType);
    // Apply stores a shown "none" as empty, mirroring orNone in decode.
    out.sizedWideString(f.value(kDropMesh), NoneRule::Apply);
    out.sizedWideString(f.value(kDropTexture), NoneRule::Apply);
    // The second and third icons use Off, so a literal "none" is stored as is, just as decode adds
    // none for them.
    out.sizedWideString(icon.second, NoneRule::Off);
    // unknown8 and unknown9 are not in the line, so 0 is written in their place.
    out.i32(0);
    out.i32(0);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(kDurability));
    out.i32(f.integer(kWeight));
    // scratch_ serves as work space for the name lookup. The reporter is passed along with it.
    out.i32(enumValue(kEnumMaterialType, f.value(kMaterialType), scratch_, reporter));
    out.i32(f.integer(kCrystallizable));
    out.i32(f.integer(kC3Attr1));
    out.i32(enumValue(kEnumBodyPart, f.value(kBodyPart), scratch_, reporter));

    // Written in file order to match decode's reads. The order of the text fields does not matter
    // here because each is looked up by Field.
    for (const Field k : kListsInFileOrder) writeCountedStringList(f, k, out);

    // unknown10 to unknown12 are written as 0, 0, 1, and unknown13 below as 1.
    out.i32(0);
    out.i32(0);
    out.i32(1);
    out.sizedWideString(f.value(kNpcMesh), NoneRule::Apply);
    out.i32(1);
    out.sizedWideString(f.value(kNpcTexture), NoneRule::Apply);
    out.sizedWideString(f.value(kAttackEffect), NoneRule::Apply);
    writeCountedStringList(f, kItemSound, out);
    out.sizedWideString(f.value(kDropSound), NoneRule::Apply);
    out.sizedWideString(f.value(kEquipSound), NoneRule::Apply);
    out.i32(enumValue(kEnumArmorType, f.value(kArmorType), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(kCrystalType), scratch_, reporter));
    // The last four integers, in file order, which here is also line order.
    for (const Field k : {kAvoidModify, kPhysicalDefense, kMagicalDefense, kMpBonus}) out.i32(f.integer(k));
  }

 private:
  // Stores each value under its field in the order given, which must be file order.
  void readIntegers(DatReader& in, std::initializer_list<Field> fields) {
    for (const Field k : fields) integer_[k] = in.i32();
  }
  // Each list shares scratch_, so a list's text is complete only in text_[k].
  void readList(DatReader& in, Field k) {
    readCountedStringList(in, text_[k], scratch_);
  }

  ItemGroupHead head_;
  // Raw icons without "none", held so that the first icon can be shown first even though it is
  // stored last.
  Text icon1_, icon2_, icon3_;
  // The values the line shows, by tab field.
  std::array<int32_t, kItemEnd> integer_{};
  // Text shown per tab field, filled by readList, readShownString and enumName.
  std::array<Text, kItemEnd> text_;
  // Reused buffer for list reading and enum lookups, in both directions.
  Text scratch_;
};

}  // namespace

// Ties the base name "armorgrp-fc" to the ArmorGroup steps and kLine. The string lists the unknown
// fields and the constants that encode writes for them.
TableSpec armorGroupTable() {
  return {"armorgrp-fc", {}, makeSteps<ArmorGroup>,
          "unknown1 (1), unknown2 (0), unknown8 to unknown11 (0) and unknown12, unknown13 (1)", &kLine};
}

}  // namespace datcodec
