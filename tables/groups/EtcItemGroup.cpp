// etcitemgrp: graphics and properties of the etc-items (scrolls, arrows,
// potions, materials, ...).
//
// Record, in file order:
//   1-9   ItemGroupHead, unknown1 = 2, unknown2 = 0 (both tested)
//   10-11 unknown3[0], unknown3[1]   int32, must be 0, not shown
//   12    second drop texture        SizedWideString, shown after the first when not empty
//   13    unknown4                   int32, not shown (written 0)
//   14    icon                       SizedWideString
//   15    durability                 int32
//   16    weight                     int32
//   17    material_type              int32, by name (a list of its own)
//   18    unknown5                   int32, not shown (written 0)
//   19    c3_newvar                  int32
//   20    unknown6                   int32, not shown (written 1)
//   21    mesh                       SizedWideString
//   22    unknown7                   int32, not shown (written 1)
//   23    texture                    SizedWideString
//   24    drop_sound                 SizedWideString
//   25    equip_sound                SizedWideString
//   26    consume_type               int32, by name (group consume_type)
//   27    etcitem_type               int32, by name (group etcitem_type)
//   28    crystal_type               int32, by name (group crystal_type)
// Every string shows "none" for byte count 0 and stores "none" as byte count 0,
// except that an empty second drop texture shows nothing at all. The line
// carries object_name and crystallizable as constants; encoding ignores them.
#include <array>
#include <span>

#include "core/Enums.h"
#include "core/LineFormat.h"
#include "core/Numbers.h"
#include "core/Tokens.h"
#include "tables/Tables.h"
#include "tables/groups/ItemGroupHead.h"

namespace datcodec {
namespace {

// The names of this table's four enumerated fields, each with its own message
// on a miss. Its materials are a list of its own; the other three are the
// common groups.
constexpr EnumEntry kMaterialNames[] = {
    {1, u"oriharukon"}, {2, u"mithril"},      {3, u"gold"},         {4, u"silver"},     {6, u"bronze"},
    {8, u"steel"},      {13, u"wood"},        {14, u"bone"},        {17, u"cloth"},     {18, u"paper"},
    {19, u"leather"},   {23, u"crystal"},     {47, u"adamantaite"}, {48, u"blood_steel"}, {49, u"chrysolite"},
    {50, u"damascus"},  {51, u"fine_steel"},  {52, u"horn"},        {53, u"liquid"},
};

struct EtcItemNames {
  std::span<const EnumEntry> entries;
  const char16_t* unknownMessage;
};

enum EtcItemKind { kMaterial, kConsume, kEtcItem, kCrystal };

const EtcItemNames& namesOf(EtcItemKind kind) {
  static const EtcItemNames names[] = {
      {kMaterialNames, u"Unknown material_type"},
      {enumGroupEntries(kEnumConsumeType), u"Unknown consume_type"},
      {enumGroupEntries(kEnumEtcItemType), u"Unknown etcitem_type"},
      {enumGroupEntries(kEnumCrystalType), u"Unknown crystal_type"},
  };
  return names[kind];
}

enum Field {
  kItemBegin = 1,
  kObjectId,
  kObjectName,
  kDropType,
  kDropAnimType,
  kDropRadius,
  kDropHeight,
  kDropMesh,
  kDropTexture,
  kIcon,
  kMesh,
  kTexture,
  kCrystallizable,
  kDropSound,
  kEquipSound,
  kEtcItemType,
  kWeight,
  kConsumeType,
  kMaterialType,
  kCrystalType,
  kDurability,
  kC3NewVar,
  kItemEnd
};
// The five string fields from drop_mesh to texture are cut at "{", "}" and ";"
// as well; the sounds are not.
constexpr LineField kFields[] = {
    {kItemBegin, u"item_begin", ValueKind::Marker},
    {kObjectId, u"object_id", ValueKind::Integer},
    {kObjectName, u"object_name", ValueKind::Text},
    {kDropType, u"drop_type", ValueKind::Integer},
    {kDropAnimType, u"drop_anim_type", ValueKind::Integer},
    {kDropRadius, u"drop_radius", ValueKind::Integer},
    {kDropHeight, u"drop_height", ValueKind::Integer},
    {kDropMesh, u"drop_mesh", ValueKind::Text, kStringDelims},
    {kDropTexture, u"drop_texture", ValueKind::Text, kStringDelims},
    {kIcon, u"icon", ValueKind::Text, kStringDelims},
    {kMesh, u"mesh", ValueKind::Text, kStringDelims},
    {kTexture, u"texture", ValueKind::Text, kStringDelims},
    {kCrystallizable, u"crystallizable", ValueKind::Integer},
    {kDropSound, u"drop_sound", ValueKind::Text},
    {kEquipSound, u"equip_sound", ValueKind::Text},
    {kEtcItemType, u"etcitem_type", ValueKind::Text},
    {kWeight, u"weight", ValueKind::Integer},
    {kConsumeType, u"consume_type", ValueKind::Text},
    {kMaterialType, u"material_type", ValueKind::Text},
    {kCrystalType, u"crystal_type", ValueKind::Text},
    {kDurability, u"durability", ValueKind::Integer},
    {kC3NewVar, u"c3_newvar", ValueKind::Integer},
    {kItemEnd, u"item_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"item_begin\tobject_id=%d\tobject_name=[%s]\tdrop_type=%d\tdrop_anim_type=%d\tdrop_radius=%d\t"
    u"drop_height=%d\tdrop_mesh={[%s]}\tdrop_texture={[%s]}\ticon={[%s]}\tmesh={[%s]}\t"
    u"texture={[%s]}\tcrystallizable=%d\tdrop_sound=[%s]\tequip_sound=[%s]\tetcitem_type=%s\t"
    u"weight=%d\tconsume_type=%s\tmaterial_type=%s\tcrystal_type=%s\tdurability=%d\tc3_newvar=%d\t"
    u"item_end\r\n",
    kFields};
static_assert(kLine.check());
// Encoding takes one tab field after item_end as well.
constexpr int kTakenFields = kItemEnd + 1;

class EtcItemGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    head_.readNumbers(in, [this](int field, int32_t value) {
      if (field == 1 && value != 2) message(u"unknown1 ");
      if (field == 7 && value != 0) message(u"unknown2 ");
    });
    head_.readStrings(in, NoneRule::Apply);
    if (in.i32() != 0) message(u"unknown3[0] ");
    if (in.i32() != 0) message(u"unknown3[1] ");
    in.sizedWideString(secondDropTexture_, NoneRule::Off);
    in.i32();  // unknown4
    in.sizedWideString(icon_, NoneRule::Apply);
    const int32_t durability = in.i32();
    const int32_t weight = in.i32();
    const int32_t material = in.i32();
    in.i32();  // unknown5
    const int32_t c3NewVar = in.i32();
    in.i32();  // unknown6
    in.sizedWideString(mesh_, NoneRule::Apply);
    in.i32();  // unknown7
    in.sizedWideString(texture_, NoneRule::Apply);
    in.sizedWideString(dropSound_, NoneRule::Apply);
    in.sizedWideString(equipSound_, NoneRule::Apply);
    const int32_t consume = in.i32();
    const int32_t etcItem = in.i32();
    const int32_t crystal = in.i32();

    dropTexture_.clear();
    appendMultiString(dropTexture_, head_.dropTexture, secondDropTexture_);
    nameOf(kMaterial, material, materialName_);
    nameOf(kConsume, consume, consumeName_);
    nameOf(kEtcItem, etcItem, etcItemName_);
    nameOf(kCrystal, crystal, crystalName_);

    formatLine(line, kLine,
               {{kObjectId, head_.objectId},
                {kObjectName, u""},
                {kDropType, head_.dropType},
                {kDropAnimType, head_.dropAnimType},
                {kDropRadius, head_.dropRadius},
                {kDropHeight, head_.dropHeight},
                {kDropMesh, head_.dropMesh},
                {kDropTexture, dropTexture_},
                {kIcon, icon_},
                {kMesh, mesh_},
                {kTexture, texture_},
                {kCrystallizable, int32_t{0}},
                {kDropSound, dropSound_},
                {kEquipSound, equipSound_},
                {kEtcItemType, etcItemName_},
                {kWeight, weight},
                {kConsumeType, consumeName_},
                {kMaterialType, materialName_},
                {kCrystalType, crystalName_},
                {kDurability, durability},
                {kC3NewVar, c3NewVar}});
  }

  // Tab fields 3 (object_name), 13 (crystallizable), 23 and 24 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kTakenFields);
    // Every value first, in tab field order: a field without its key ends the
    // line here, before any name is looked up.
    std::array<TextView, kItemEnd> v{};  // by tab field
    MultiString dropTexture;
    for (int k = kObjectId; k < kItemEnd; ++k) {
      if (k == kObjectName || k == kCrystallizable) continue;
      if (k == kDropTexture) {
        dropTexture = takeMultiString(f, kDropTexture, 2);
        continue;
      }
      v[static_cast<size_t>(k)] = f.value(k);
    }
    const auto integer = [&v](Field k) { return parseInteger(v[static_cast<size_t>(k)]); };
    const auto text = [&v](Field k) { return v[static_cast<size_t>(k)]; };
    const int32_t material = valueOf(kMaterial, text(kMaterialType));
    const int32_t consume = valueOf(kConsume, text(kConsumeType));
    const int32_t etcItem = valueOf(kEtcItem, text(kEtcItemType));
    const int32_t crystal = valueOf(kCrystal, text(kCrystalType));

    out.i32(2);
    out.i32(integer(kObjectId));
    for (const Field k : {kDropType, kDropAnimType, kDropRadius, kDropHeight}) out.i32(integer(k));
    out.i32(0);
    out.sizedWideString(text(kDropMesh), NoneRule::Apply);
    out.sizedWideString(dropTexture.first, NoneRule::Apply);
    out.i32(0);
    out.i32(0);
    out.sizedWideString(dropTexture.second, NoneRule::Apply);
    out.i32(0);
    out.sizedWideString(text(kIcon), NoneRule::Apply);
    out.i32(integer(kDurability));
    out.i32(integer(kWeight));
    out.i32(material);
    out.i32(0);
    out.i32(integer(kC3NewVar));
    out.i32(1);
    out.sizedWideString(text(kMesh), NoneRule::Apply);
    out.i32(1);
    out.sizedWideString(text(kTexture), NoneRule::Apply);
    out.sizedWideString(text(kDropSound), NoneRule::Apply);
    out.sizedWideString(text(kEquipSound), NoneRule::Apply);
    out.i32(consume);
    out.i32(etcItem);
    out.i32(crystal);
  }

 private:
  // Value to name; a miss shows the kind's message and leaves the name empty.
  void nameOf(EtcItemKind kind, int32_t value, Text& name) {
    name.clear();
    const EtcItemNames& names = namesOf(kind);
    if (const EnumEntry* entry = findEnumValue(names.entries, value)) {
      name.assign(entry->name);
    } else {
      message(names.unknownMessage);
    }
  }

  // Name to value; a miss shows the kind's message and gives 0.
  int32_t valueOf(EtcItemKind kind, TextView name) {
    const EtcItemNames& names = namesOf(kind);
    if (const EnumEntry* entry = findEnumName(names.entries, name)) return entry->value;
    message(names.unknownMessage);
    return 0;
  }

  ItemGroupHead head_;
  Text secondDropTexture_;
  Text dropTexture_;
  Text icon_;
  Text mesh_;
  Text texture_;
  Text dropSound_;
  Text equipSound_;
  Text materialName_;
  Text consumeName_;
  Text etcItemName_;
  Text crystalName_;
};

}  // namespace

TableSpec etcItemGroupTable() {
  return {"etcitemgrp", {}, makeSteps<EtcItemGroup>,
          "unknown1 (2), unknown2 (0), unknown3 (0, 0), unknown4 (0), unknown5 (0), unknown6 (1) and unknown7 (1)",
          &kLine};
}

}  // namespace datcodec
