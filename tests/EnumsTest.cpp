/*
 * Tests LookupEnum across its eight groups in both directions. Each group is a list of value-name
 * pairs searched in order, so when a value or a name appears twice the first entry decides. A miss
 * reports one "Unknown type!" message and leaves both the value and the text as they were.
 */
#include "core/Enums.h"

#include <algorithm>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

TEST(Enums, FirstMatchWinsInBothDirections) {
  struct Case {
    int group;
    int32_t value;
    const char16_t* name;
  };
  // value -> name, and name -> value, where the first entry decides.
  const Case toName[] = {{5, 0, u"none"}, {0, 1, u"oriharukon"}, {3, 4, u"a"}, {4, 1, u"rear;lear"}, {7, 7, u"useitems"}};
  // Group 5 names value 0 twice, as none and then fist, so 0 shows as "none" while "fist" still
  // reads back as 0; a name holding ';' such as "rfinger;lfinger" is one whole entry.
  for (const Case& c : toName) {
    RecordingReporter r;
    int32_t v = c.value;
    Text name;
    LookupEnum(kValueToName, static_cast<EnumGroup>(c.group), v, name, r);
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(r.messages.empty());
  }
  const Case toValue[] = {{5, 0, u"fist"}, {3, 4, u"a"}, {4, 4, u"rfinger;lfinger"}, {0, 52, u"horn"}};
  for (const Case& c : toValue) {
    RecordingReporter r;
    int32_t v = 99;
    Text name = c.name;
    LookupEnum(kNameToValue, static_cast<EnumGroup>(c.group), v, name, r);
    EXPECT_EQ(v, c.value) << toUtf8(c.name);
  }
}

TEST(Enums, EveryPairOfEveryGroup) {
  using Pairs = std::vector<std::pair<int32_t, std::u16string>>;
  // Indexed by group number 0 to 7 and listed in each group's order, so the first pair with a
  // value in the same list predicts the name the lookup returns.
  const Pairs groups[] = {
      {{2, u"mithril"}, {3, u"gold"}, {4, u"silver"}, {6, u"bronze"}, {8, u"steel"}, {13, u"wood"}, {14, u"bone"},
       {17, u"cloth"}, {18, u"paper"}, {19, u"leather"}, {23, u"crystal"}, {33, u"cotton"}, {37, u"cobweb"},
       {38, u"dyestuff"}, {46, u"scale_of_dragon"}, {47, u"adamantaite"}, {51, u"fine_steel"}, {53, u"liquid"},
       {48, u"blood_steel"}, {49, u"chrysolite"}, {50, u"damascus"}, {52, u"horn"}, {1, u"oriharukon"}},
      {{0, u"consume_type_normal"}, {2, u"consume_type_stackable"}, {3, u"consume_type_asset"}},
      {{0, u"none"}, {1, u"scroll"}, {2, u"arrow"}, {3, u"potion"}, {5, u"recipe"}, {6, u"material"},
       {7, u"pet_collar"}, {8, u"castle_guard"}, {9, u"dye"}, {10, u"seed"}, {11, u"ch3type1"}, {12, u"harvest"},
       {13, u"lotto"}, {14, u"race_ticket"}, {15, u"ch3type2"}},
      {{0, u"none"}, {1, u"d"}, {2, u"c"}, {3, u"b"}, {4, u"a"}, {5, u"s"}},
      {{0, u"none"}, {1, u"rear;lear"}, {3, u"neck"}, {4, u"rfinger;lfinger"}, {6, u"head"}, {7, u"rhand"},
       {8, u"lhand"}, {9, u"gloves"}, {10, u"chest"}, {11, u"legs"}, {12, u"feet"}, {13, u"back"}, {14, u"lrhand"},
       {15, u"hair"}},
      {{0, u"none"}, {1, u"sword"}, {2, u"blunt"}, {3, u"dagger"}, {4, u"pole"}, {5, u"dualfist"}, {6, u"bow"},
       {7, u"etc"}, {8, u"dual"}, {0, u"fist"}},
      {{0, u"none"}, {1, u"light"}, {2, u"heavy"}, {3, u"magic"}},
      {{0, u"none"}, {1, u"battle"}, {2, u"server"}, {3, u"damage"}, {4, u"popup"}, {5, u"error"}, {6, u"petition"},
       {7, u"useitems"}},
  };
  for (int group = 0; group < 8; ++group) {
    const Pairs& pairs = groups[group];
    for (const auto& [value, name] : pairs) {
      SCOPED_TRACE(testing::Message() << "group " << group << ": " << value << " " << toUtf8(name));
      RecordingReporter r;
      // Starts at -1, which no group uses, so a lookup that left it untouched cannot pass.
      int32_t found = -1;
      Text text = name;
      LookupEnum(kNameToValue, static_cast<EnumGroup>(group), found, text, r);
      EXPECT_EQ(found, value);
      // A value named twice is shown by its first name.
      const auto first = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == value; });
      int32_t v = value;
      text.clear();
      LookupEnum(kValueToName, static_cast<EnumGroup>(group), v, text, r);
      EXPECT_EQ(text, first->second);
      EXPECT_TRUE(r.messages.empty());
    }
  }
}

TEST(Enums, MissesShowTheMessageAndLeaveTheOutputAlone) {
  struct Case {
    EnumDirection direction;
    int group;
    int32_t value;
    const char16_t* name;
    const char* message;
  };
  // The message ends with a space and gives the group, the incoming value and the incoming text;
  // names must match whole and by case, so "Mithril" and "rear" (only part of "rear;lear") miss,
  // as does value -1.
  const Case cases[] = {
      {kValueToName, 7, 9, u"", "Unknown type! group=7 type=9 str= "},
      {kValueToName, 0, -1, u"prior", "Unknown type! group=0 type=-1 str=prior "},
      {kNameToValue, 0, 0, u"Mithril", "Unknown type! group=0 type=0 str=Mithril "},
      {kNameToValue, 4, 5, u"rear", "Unknown type! group=4 type=5 str=rear "},
      {kNameToValue, 7, 0, u"", "Unknown type! group=7 type=0 str= "},
  };
  for (const Case& c : cases) {
    RecordingReporter r;
    int32_t v = c.value;
    Text name = c.name;
    LookupEnum(c.direction, static_cast<EnumGroup>(c.group), v, name, r);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
    // A miss writes nothing back: value and text are compared with what went in.
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace datcodec::test
