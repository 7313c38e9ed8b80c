// armorgrp-fc: graphics and defence properties of armour and jewellery.
//
// Record, in file order (tab field of the line in brackets):
//   1-9   ItemGroupHead, unknown1 = 1, unknown2 = 0 (not tested)      [2, 5-8, 9, 10]
//   10    second icon           SizedWideString                        [11]
//   11-12 unknown8, unknown9    int32, not shown (written 0)
//   13    third icon            SizedWideString                        [11]
//   14    icon (first icon)     SizedWideString                        [11]
//   15    durability            int32                                  [52]
//   16    weight                int32                                  [48]
//   17    material_type         int32, group 0                         [49]
//   18    crystallizable        int32                                  [42]
//   19    c3_attr1              int32                                  [56]
//   20    body_part             int32, group 4                         [4]
//   21-48 28 mesh and texture lists, CountedStringList each            [12-39]
//         (the file holds the variants fighter, dark elf, dwarf, elf,
//         magic, orc, shaman; the line fighter, magic, elf, dark elf,
//         dwarf, orc, shaman: kListField below)
//   49-51 unknown10, unknown11, unknown12   int32, not shown (written 0, 0, 1)
//   52    npc_mesh              SizedWideString                        [40]
//   53    unknown13             int32, not shown (written 1)
//   54    npc_texture           SizedWideString                        [41]
//   55    attack_effect         SizedWideString                        [46]
//   56    item_sound            CountedStringList                      [43]
//   57-58 drop_sound, equip_sound   SizedWideString                    [44, 45]
//   59    armor_type            int32, group 6                         [47]
//   60    crystal_type          int32, group 3                         [50]
//   61-64 avoid_modify, physical_defense, magical_defense, mp_bonus   int32   [51, 53-55]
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

enum Field {
  ItemBegin = 1, ObjectId, ObjectName, BodyPart, DropType, DropAnimType, DropRadius, DropHeight, DropMesh,
  DropTexture, Icon, MFighterMesh, MFighterTexture, FFighterMesh, FFighterTexture, MMagicMesh, MMagicTexture,
  FMagicMesh, FMagicTexture, MElfMesh, MElfTexture, FElfMesh, FElfTexture, MDarkElfMesh, MDarkElfTexture,
  FDarkElfMesh, FDarkElfTexture, MDwarfMesh, MDwarfTexture, FDwarfMesh, FDwarfTexture, MOrcMesh, MOrcTexture,
  FOrcMesh, FOrcTexture, MShamanMesh, MShamanTexture, FShamanMesh, FShamanTexture, NpcMesh, NpcTexture,
  Crystallizable, ItemSound, DropSound, EquipSound, AttackEffect, ArmorType, Weight, MaterialType, CrystalType,
  AvoidModify, Durability, PhysicalDefense, MagicalDefense, MpBonus, C3Attr1, ItemEnd
};
constexpr LineField kFields[] = {
    {ItemBegin, u"item_begin", ValueKind::Marker},
    {ObjectId, u"object_id", ValueKind::Integer},
    {ObjectName, u"object_name", ValueKind::Constant},
    {BodyPart, u"body_part", ValueKind::Text, "=[]{}"},
    {DropType, u"drop_type", ValueKind::Integer},
    {DropAnimType, u"drop_anim_type", ValueKind::Integer},
    {DropRadius, u"drop_radius", ValueKind::Integer},
    {DropHeight, u"drop_height", ValueKind::Integer},
    {DropMesh, u"drop_mesh", ValueKind::Text, kStringDelims},
    {DropTexture, u"drop_texture", ValueKind::Text, kStringDelims},
    {Icon, u"icon", ValueKind::Text, kStringDelims},
    {MFighterMesh, u"mfighter_mesh", ValueKind::Text, kStringDelims},
    {MFighterTexture, u"mfighter_texture", ValueKind::Text, kStringDelims},
    {FFighterMesh, u"ffighter_mesh", ValueKind::Text, kStringDelims},
    {FFighterTexture, u"ffighter_texture", ValueKind::Text, kStringDelims},
    {MMagicMesh, u"mmagic_mesh", ValueKind::Text, kStringDelims},
    {MMagicTexture, u"mmagic_texture", ValueKind::Text, kStringDelims},
    {FMagicMesh, u"fmagic_mesh", ValueKind::Text, kStringDelims},
    {FMagicTexture, u"fmagic_texture", ValueKind::Text, kStringDelims},
    {MElfMesh, u"melf_mesh", ValueKind::Text, kStringDelims},
    {MElfTexture, u"melf_texture", ValueKind::Text, kStringDelims},
    {FElfMesh, u"felf_mesh", ValueKind::Text, kStringDelims},
    {FElfTexture, u"felf_texture", ValueKind::Text, kStringDelims},
    {MDarkElfMesh, u"mdarkelf_mesh", ValueKind::Text, kStringDelims},
    {MDarkElfTexture, u"mdarkelf_texture", ValueKind::Text, kStringDelims},
    {FDarkElfMesh, u"fdarkelf_mesh", ValueKind::Text, kStringDelims},
    {FDarkElfTexture, u"fdarkelf_texture", ValueKind::Text, kStringDelims},
    {MDwarfMesh, u"mdwarf_mesh", ValueKind::Text, kStringDelims},
    {MDwarfTexture, u"mdwarf_texture", ValueKind::Text, kStringDelims},
    {FDwarfMesh, u"fdwarf_mesh", ValueKind::Text, kStringDelims},
    {FDwarfTexture, u"fdwarf_texture", ValueKind::Text, kStringDelims},
    {MOrcMesh, u"morc_mesh", ValueKind::Text, kStringDelims},
    {MOrcTexture, u"morc_texture", ValueKind::Text, kStringDelims},
    {FOrcMesh, u"forc_mesh", ValueKind::Text, kStringDelims},
    {FOrcTexture, u"forc_texture", ValueKind::Text, kStringDelims},
    {MShamanMesh, u"mshaman_mesh", ValueKind::Text, kStringDelims},
    {MShamanTexture, u"mshaman_texture", ValueKind::Text, kStringDelims},
    {FShamanMesh, u"fshaman_mesh", ValueKind::Text, kStringDelims},
    {FShamanTexture, u"fshaman_texture", ValueKind::Text, kStringDelims},
    {NpcMesh, u"npc_mesh", ValueKind::Text, kStringDelims},
    {NpcTexture, u"npc_texture", ValueKind::Text, kStringDelims},
    {Crystallizable, u"crystallizable", ValueKind::Integer},
    {ItemSound, u"item_sound", ValueKind::Text, kStringDelims},
    {DropSound, u"drop_sound", ValueKind::Text, kStringDelims},
    {EquipSound, u"equip_sound", ValueKind::Text, kStringDelims},
    {AttackEffect, u"attack_effect", ValueKind::Text, kStringDelims},
    {ArmorType, u"armor_type", ValueKind::Text, kValueDelims},
    {Weight, u"weight", ValueKind::Integer},
    {MaterialType, u"material_type", ValueKind::Text, kValueDelims},
    {CrystalType, u"crystal_type", ValueKind::Text, kValueDelims},
    {AvoidModify, u"avoid_modify", ValueKind::Integer},
    {Durability, u"durability", ValueKind::Integer},
    {PhysicalDefense, u"physical_defense", ValueKind::Integer},
    {MagicalDefense, u"magical_defense", ValueKind::Integer},
    {MpBonus, u"mp_bonus", ValueKind::Integer},
    {C3Attr1, u"c3_attr1", ValueKind::Integer},
    {ItemEnd, u"item_end", ValueKind::Marker},
};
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
static_assert(kLine.check());

// The 28 lists in file order (the line has fighter, magic, elf, dark elf,
// dwarf, orc, shaman).
constexpr Field kListsInFileOrder[] = {
    MFighterMesh, MFighterTexture, FFighterMesh, FFighterTexture,
    MDarkElfMesh, MDarkElfTexture, FDarkElfMesh, FDarkElfTexture,
    MDwarfMesh, MDwarfTexture, FDwarfMesh, FDwarfTexture,
    MElfMesh, MElfTexture, FElfMesh, FElfTexture,
    MMagicMesh, MMagicTexture, FMagicMesh, FMagicTexture,
    MOrcMesh, MOrcTexture, FOrcMesh, FOrcTexture,
    MShamanMesh, MShamanTexture, FShamanMesh, FShamanTexture,
};

class ArmorGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    ConversionReporter& reporter = context().reporter;
    head_.readNumbers(in);
    head_.readStrings(in, NoneRule::Off);
    in.sizedWideString(icon2_, NoneRule::Off);
    in.i32();  // unknown8
    in.i32();  // unknown9
    in.sizedWideString(icon3_, NoneRule::Off);
    in.sizedWideString(icon1_, NoneRule::Off);
    text_[Icon].clear();
    appendMultiString(text_[Icon], orNone(icon1_), icon2_, icon3_);

    readIntegers(in, {Durability, Weight});
    const int32_t material = in.i32();
    readIntegers(in, {Crystallizable, C3Attr1});
    const int32_t bodyPart = in.i32();
    enumName(kEnumMaterialType, material, text_[MaterialType], reporter);
    enumName(kEnumBodyPart, bodyPart, text_[BodyPart], reporter);

    for (const Field k : kListsInFileOrder) readList(in, k);

    in.i32();  // unknown10
    in.i32();  // unknown11
    in.i32();  // unknown12
    readShownString(in, text_[NpcMesh]);
    in.i32();  // unknown13
    readShownString(in, text_[NpcTexture]);
    readShownString(in, text_[AttackEffect]);
    readList(in, ItemSound);
    readShownString(in, text_[DropSound]);
    readShownString(in, text_[EquipSound]);
    const int32_t armorType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumArmorType, armorType, text_[ArmorType], reporter);
    enumName(kEnumCrystalType, crystalType, text_[CrystalType], reporter);
    readIntegers(in, {AvoidModify, PhysicalDefense, MagicalDefense, MpBonus});

    const auto integer = [this](Field k) { return FieldArg{k, integer_[k]}; };
    const auto text = [this](Field k) { return FieldArg{k, text_[k]}; };
    formatLine(
        line, kLine,
        {{ObjectId, head_.objectId}, text(BodyPart), {DropType, head_.dropType}, {DropAnimType, head_.dropAnimType},
         {DropRadius, head_.dropRadius}, {DropHeight, head_.dropHeight}, {DropMesh, orNone(head_.dropMesh)},
         {DropTexture, orNone(head_.dropTexture)}, text(Icon),
         text(MFighterMesh), text(MFighterTexture), text(FFighterMesh), text(FFighterTexture),
         text(MMagicMesh), text(MMagicTexture), text(FMagicMesh), text(FMagicTexture),
         text(MElfMesh), text(MElfTexture), text(FElfMesh), text(FElfTexture),
         text(MDarkElfMesh), text(MDarkElfTexture), text(FDarkElfMesh), text(FDarkElfTexture),
         text(MDwarfMesh), text(MDwarfTexture), text(FDwarfMesh), text(FDwarfTexture),
         text(MOrcMesh), text(MOrcTexture), text(FOrcMesh), text(FOrcTexture),
         text(MShamanMesh), text(MShamanTexture), text(FShamanMesh), text(FShamanTexture),
         text(NpcMesh), text(NpcTexture), integer(Crystallizable), text(ItemSound), text(DropSound),
         text(EquipSound), text(AttackEffect), text(ArmorType), integer(Weight), text(MaterialType),
         text(CrystalType), integer(AvoidModify), integer(Durability), integer(PhysicalDefense),
         integer(MagicalDefense), integer(MpBonus), integer(C3Attr1)});
  }

  // Tab fields 1 and 3 are taken but not used; item_end (57) is not taken.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    const TabFields f(line, kLine, C3Attr1);
    const MultiString icon = takeMultiString(f, Icon, 3);

    writeItemGroupNumbers(out, 1, f, ObjectId, DropType);
    out.sizedWideString(f.value(DropMesh), NoneRule::Apply);
    out.sizedWideString(f.value(DropTexture), NoneRule::Apply);
    out.sizedWideString(icon.second, NoneRule::Off);
    out.i32(0);
    out.i32(0);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(Durability));
    out.i32(f.integer(Weight));
    out.i32(enumValue(kEnumMaterialType, f.value(MaterialType), scratch_, reporter));
    out.i32(f.integer(Crystallizable));
    out.i32(f.integer(C3Attr1));
    out.i32(enumValue(kEnumBodyPart, f.value(BodyPart), scratch_, reporter));

    for (const Field k : kListsInFileOrder) writeCountedStringList(f, k, out);

    out.i32(0);
    out.i32(0);
    out.i32(1);
    out.sizedWideString(f.value(NpcMesh), NoneRule::Apply);
    out.i32(1);
    out.sizedWideString(f.value(NpcTexture), NoneRule::Apply);
    out.sizedWideString(f.value(AttackEffect), NoneRule::Apply);
    writeCountedStringList(f, ItemSound, out);
    out.sizedWideString(f.value(DropSound), NoneRule::Apply);
    out.sizedWideString(f.value(EquipSound), NoneRule::Apply);
    out.i32(enumValue(kEnumArmorType, f.value(ArmorType), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(CrystalType), scratch_, reporter));
    for (const Field k : {AvoidModify, PhysicalDefense, MagicalDefense, MpBonus}) out.i32(f.integer(k));
  }

 private:
  void readIntegers(DatReader& in, std::initializer_list<Field> fields) {
    for (const Field k : fields) integer_[k] = in.i32();
  }
  void readList(DatReader& in, Field k) {
    readCountedStringList(in, text_[k], scratch_);
  }

  ItemGroupHead head_;
  Text icon1_, icon2_, icon3_;
  // The values the line shows, by tab field.
  std::array<int32_t, ItemEnd> integer_{};
  std::array<Text, ItemEnd> text_;
  Text scratch_;
};

}  // namespace

TableSpec armorGroupTable() {
  return {"armorgrp-fc", {}, makeSteps<ArmorGroup>,
          "unknown1 (1), unknown2 (0), unknown8 to unknown11 (0) and unknown12, unknown13 (1)", &kLine};
}

}  // namespace datcodec
