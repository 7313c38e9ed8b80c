/*
 * Holds the value and name tables of eight enumeration groups and turns one into the other by
 * linear scan. LookupEnum picks a group's table through enumGroupEntries, searches it by value or
 * by name, and on a miss sends one message through the reporter instead of throwing.
 */
#include "core/Enums.h"

#include <stdexcept>

#include "core/LineFormat.h"

namespace datcodec {
namespace {

// The entries are not in value order; the scans below do not need any order, which matters only
// where a value or name repeats.
constexpr EnumEntry kMaterialType[] = {
    {2, u"mithril"},     {3, u"gold"},         {4, u"silver"},      {6, u"bronze"},      {8, u"steel"},
    {13, u"wood"},       {14, u"bone"},        {17, u"cloth"},      {18, u"paper"},      {19, u"leather"},
    {23, u"crystal"},    {33, u"cotton"},      {37, u"cobweb"},     {38, u"dyestuff"},   {46, u"scale_of_dragon"},
    {47, u"adamantaite"}, {51, u"fine_steel"}, {53, u"liquid"},     {48, u"blood_steel"}, {49, u"chrysolite"},
    {50, u"damascus"},   {52, u"horn"},        {1, u"oriharukon"},
};
constexpr EnumEntry kConsumeType[] = {
    {0, u"consume_type_normal"}, {2, u"consume_type_stackable"}, {3, u"consume_type_asset"},
};
constexpr EnumEntry kEtcItemType[] = {
    {0, u"none"},   {1, u"scroll"},    {2, u"arrow"},  {3, u"potion"},   {5, u"recipe"},
    {6, u"material"}, {7, u"pet_collar"}, {8, u"castle_guard"}, {9, u"dye"}, {10, u"seed"},
    {11, u"ch3type1"}, {12, u"harvest"}, {13, u"lotto"}, {14, u"race_ticket"}, {15, u"ch3type2"},
};
constexpr EnumEntry kCrystalType[] = {
    {0, u"none"}, {1, u"d"}, {2, u"c"}, {3, u"b"}, {4, u"a"}, {5, u"s"},
};
constexpr EnumEntry kBodyPart[] = {
    {0, u"none"},  {1, u"rear;lear"}, {3, u"neck"},  {4, u"rfinger;lfinger"}, {6, u"head"},
    {7, u"rhand"}, {8, u"lhand"},     {9, u"gloves"}, {10, u"chest"},          {11, u"legs"},
    {12, u"feet"}, {13, u"back"},     {14, u"lrhand"}, {15, u"hair"},
};
// Value 0 appears twice: reading 0 gives "none", the first match, while the name "fist" still
// encodes to 0, so "fist" comes back as "none".
constexpr EnumEntry kWeaponType[] = {
    {0, u"none"}, {1, u"sword"}, {2, u"blunt"}, {3, u"dagger"}, {4, u"pole"},
    {5, u"dualfist"}, {6, u"bow"}, {7, u"etc"}, {8, u"dual"}, {0, u"fist"},
};
constexpr EnumEntry kArmorType[] = {
    {0, u"none"}, {1, u"light"}, {2, u"heavy"}, {3, u"magic"},
};
constexpr EnumEntry kMsgGroup[] = {
    {0, u"none"},  {1, u"battle"}, {2, u"server"},   {3, u"damage"},
    {4, u"popup"}, {5, u"error"},  {6, u"petition"}, {7, u"useitems"},
};

}  // namespace

std::span<const EnumEntry> enumGroupEntries(EnumGroup group) {
  switch (group) {
    case kEnumMaterialType: return kMaterialType;
    case kEnumConsumeType: return kConsumeType;
    case kEnumEtcItemType: return kEtcItemType;
    case kEnumCrystalType: return kCrystalType;
    case kEnumBodyPart: return kBodyPart;
    case kEnumWeaponType: return kWeaponType;
    case kEnumArmorType: return kArmorType;
    case kEnumMsgGroup: return kMsgGroup;
    // Any int outside the eight groups is a programming error, not a data error.
    default: throw std::logic_error("no such enumeration group");
  }
}

const EnumEntry* findEnumValue(std::span<const EnumEntry> entries, int32_t value) {
  for (const EnumEntry& entry : entries) {
    // Exact match only.
    if (entry.value == value) return &entry;
  }
  return nullptr;
}

const EnumEntry* findEnumName(std::span<const EnumEntry> entries, TextView name) {
  for (const EnumEntry& entry : entries) {
    // Compares the UTF-16 units exactly, so "Gold" does not find "gold".
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

void LookupEnum(EnumDirection direction, EnumGroup group, int32_t& value, Text& name, ConversionReporter& reporter) {
  const std::span<const EnumEntry> entries = enumGroupEntries(group);
  // Any direction other than kValueToName is treated as name to value.
  if (direction == kValueToName) {
    if (const EnumEntry* entry = findEnumValue(entries, value)) {
      name = entry->name;
      return;
    }
  } else if (const EnumEntry* entry = findEnumName(entries, name)) {
    value = entry->value;
    return;
  }
  Text message;
  // The group is widened to int32_t to suit %d; for example, group 5, value 99 and name "x" give
  // "Unknown type! group=5 type=99 str=x ".
  formatLine(message, u"Unknown type! group=%d type=%d str=%s ", {int32_t{group}, value, name});
  reporter.ShowMessage(message);
}

}  // namespace datcodec
