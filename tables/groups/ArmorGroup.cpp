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

#include "core/Enums.h"
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/CountedStringList.h"
#include "tables/groups/ItemGroupHead.h"

namespace datcodec {
namespace {

constexpr int kLists = 28;
constexpr int kFirstListField = 12;
// The tab field of each of the 28 lists, in file order.
constexpr std::array<int, kLists> kListField = {
    12, 13, 14, 15,  // mfighter, ffighter
    24, 25, 26, 27,  // mdarkelf, fdarkelf
    28, 29, 30, 31,  // mdwarf, fdwarf
    20, 21, 22, 23,  // melf, felf
    16, 17, 18, 19,  // mmagic, fmagic
    32, 33, 34, 35,  // morc, forc
    36, 37, 38, 39,  // mshaman, fshaman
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
    icon_.clear();
    appendMultiString(icon_, orNone(icon1_), icon2_, icon3_);

    const int32_t durability = in.i32();
    const int32_t weight = in.i32();
    const int32_t material = in.i32();
    const int32_t crystallizable = in.i32();
    const int32_t c3Attr1 = in.i32();
    const int32_t bodyPart = in.i32();
    enumName(kEnumMaterialType, material, materialName_, reporter);
    enumName(kEnumBodyPart, bodyPart, bodyPartName_, reporter);

    for (const int k : kListField) {
      Text& list = lists_[static_cast<size_t>(k - kFirstListField)];
      list.clear();
      readCountedStringList(in, list, scratch_);
    }

    in.i32();  // unknown10
    in.i32();  // unknown11
    in.i32();  // unknown12
    readShownString(in, npcMesh_);
    in.i32();  // unknown13
    readShownString(in, npcTexture_);
    readShownString(in, attackEffect_);
    itemSound_.clear();
    readCountedStringList(in, itemSound_, scratch_);
    readShownString(in, dropSound_);
    readShownString(in, equipSound_);
    const int32_t armorType = in.i32();
    const int32_t crystalType = in.i32();
    enumName(kEnumArmorType, armorType, armorTypeName_, reporter);
    enumName(kEnumCrystalType, crystalType, crystalTypeName_, reporter);
    const int32_t avoidModify = in.i32();
    const int32_t physicalDefense = in.i32();
    const int32_t magicalDefense = in.i32();
    const int32_t mpBonus = in.i32();

    const std::array<Text, kLists>& l = lists_;
    formatLine(
        line,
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
        u"crystal_type=%s\tavoid_modify=%d\tdurability=%d",
        {head_.objectId, bodyPartName_, head_.dropType, head_.dropAnimType, head_.dropRadius, head_.dropHeight,
         orNone(head_.dropMesh), orNone(head_.dropTexture), icon_,
         l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11], l[12], l[13],
         l[14], l[15], l[16], l[17], l[18], l[19], l[20], l[21], l[22], l[23], l[24], l[25], l[26], l[27],
         npcMesh_, npcTexture_, crystallizable, itemSound_, dropSound_, equipSound_, attackEffect_, armorTypeName_,
         weight, materialName_, crystalTypeName_, avoidModify, durability});
    formatLine(line, u"\tphysical_defense=%d\tmagical_defense=%d\tmp_bonus=%d\tc3_attr1=%d\titem_end\r\n",
               {physicalDefense, magicalDefense, mpBonus, c3Attr1});
  }

  // Tab fields 1 and 3 are taken but not used; item_end (57) is not taken.
  void encode(TextView line, DatWriter& out) override {
    ConversionReporter& reporter = context().reporter;
    const TabFields f(line, 56);
    const MultiString icon = takeMultiString(f, 11, 3);

    writeItemGroupNumbers(out, 1, f, 2, 5);
    out.sizedWideString(f.value(9, kItemStringDelims), NoneRule::Apply);   // drop_mesh
    out.sizedWideString(f.value(10, kItemStringDelims), NoneRule::Apply);  // drop_texture
    out.sizedWideString(icon.second, NoneRule::Off);
    out.i32(0);
    out.i32(0);
    out.sizedWideString(icon.third, NoneRule::Off);
    out.sizedWideString(icon.first, NoneRule::Apply);

    out.i32(f.integer(52, kItemNumberDelims));  // durability
    out.i32(f.integer(48, kItemNumberDelims));  // weight
    out.i32(enumValue(kEnumMaterialType, f.value(49, kItemNumberDelims), scratch_, reporter));
    out.i32(f.integer(42, kItemNumberDelims));  // crystallizable
    out.i32(f.integer(56, kItemNumberDelims));  // c3_attr1
    out.i32(enumValue(kEnumBodyPart, f.value(4, "=[]{}"), scratch_, reporter));

    for (const int k : kListField) writeCountedStringList(f, k, out);

    out.i32(0);
    out.i32(0);
    out.i32(1);
    out.sizedWideString(f.value(40, kItemStringDelims), NoneRule::Apply);  // npc_mesh
    out.i32(1);
    out.sizedWideString(f.value(41, kItemStringDelims), NoneRule::Apply);  // npc_texture
    out.sizedWideString(f.value(46, kItemStringDelims), NoneRule::Apply);  // attack_effect
    writeCountedStringList(f, 43, out);                                    // item_sound
    out.sizedWideString(f.value(44, kItemStringDelims), NoneRule::Apply);  // drop_sound
    out.sizedWideString(f.value(45, kItemStringDelims), NoneRule::Apply);  // equip_sound
    out.i32(enumValue(kEnumArmorType, f.value(47, kItemNumberDelims), scratch_, reporter));
    out.i32(enumValue(kEnumCrystalType, f.value(50, kItemNumberDelims), scratch_, reporter));
    // avoid_modify, physical_defense, magical_defense, mp_bonus
    for (const int k : {51, 53, 54, 55}) out.i32(f.integer(k, kItemNumberDelims));
  }

 private:
  ItemGroupHead head_;
  Text icon1_, icon2_, icon3_, icon_;
  std::array<Text, kLists> lists_;  // in the order of the line
  Text itemSound_;
  Text npcMesh_, npcTexture_, attackEffect_, dropSound_, equipSound_;
  Text materialName_, bodyPartName_, armorTypeName_, crystalTypeName_;
  Text scratch_;
};

}  // namespace

TableSpec armorGroupTable() {
  return {9, "armorgrp-fc", {}, makeSteps<ArmorGroup>,
          "unknown1 (1), unknown2 (0), unknown8 to unknown11 (0) and unknown12, unknown13 (1)"};
}

}  // namespace datcodec
