#pragma once
// The fixed (value, name) lists that some tables show by name, and the lookup
// between a stored value and its name. The first matching entry wins.
#include <cstdint>
#include <span>

#include "core/ConversionReporter.h"
#include "core/Text.h"

namespace datcodec {

struct EnumEntry {
  int32_t value;
  TextView name;
};

enum EnumGroup : int {
  kEnumMaterialType = 0,
  kEnumConsumeType = 1,
  kEnumEtcItemType = 2,
  kEnumCrystalType = 3,
  kEnumBodyPart = 4,
  kEnumWeaponType = 5,
  kEnumArmorType = 6,
  kEnumMsgGroup = 7,
};

// The entries of one group in their defining order (without the sentinel).
std::span<const EnumEntry> enumGroupEntries(EnumGroup group);

// The first entry of `entries` with `value`, or with `name`; nullptr when none has it.
const EnumEntry* findEnumValue(std::span<const EnumEntry> entries, int32_t value);
const EnumEntry* findEnumName(std::span<const EnumEntry> entries, TextView name);

enum EnumDirection : int { kNameToValue = 0, kValueToName = 1 };

// kValueToName: the name of `value` into `name`; kNameToValue: the value of
// `name` into `value`. No match shows "Unknown type! group=%d type=%d str=%s "
// with the group, the current `value` and the current `name`, and leaves both as
// they were.
void LookupEnum(EnumDirection direction, EnumGroup group, int32_t& value, Text& name, ConversionReporter& reporter);

}  // namespace datcodec
