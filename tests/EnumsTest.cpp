#include "core/Enums.h"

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
  for (const Case& c : toName) {
    RecordingReporter r;
    int32_t v = c.value;
    Text name;
    LookupEnum(1, c.group, v, name, r);
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(r.messages.empty());
  }
  const Case toValue[] = {{5, 0, u"fist"}, {3, 4, u"a"}, {4, 4, u"rfinger;lfinger"}, {0, 52, u"horn"}};
  for (const Case& c : toValue) {
    RecordingReporter r;
    int32_t v = 99;
    Text name = c.name;
    LookupEnum(0, c.group, v, name, r);
    EXPECT_EQ(v, c.value) << toUtf8(c.name);
  }
}

TEST(Enums, MissesShowTheMessageAndLeaveTheOutputAlone) {
  struct Case {
    int direction;
    int group;
    int32_t value;
    const char16_t* name;
    const char* message;
  };
  const Case cases[] = {
      {1, 7, 9, u"", "Unknown type! group=7 type=9 str= "},
      {1, 0, -1, u"prior", "Unknown type! group=0 type=-1 str=prior "},
      {0, 0, 0, u"Mithril", "Unknown type! group=0 type=0 str=Mithril "},
      {0, 4, 5, u"rear", "Unknown type! group=4 type=5 str=rear "},
      {0, 7, 0, u"", "Unknown type! group=7 type=0 str= "},
  };
  for (const Case& c : cases) {
    RecordingReporter r;
    int32_t v = c.value;
    Text name = c.name;
    LookupEnum(c.direction, c.group, v, name, r);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace datcodec::test
