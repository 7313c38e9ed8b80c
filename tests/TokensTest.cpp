#include <gtest/gtest.h>

#include "core/Tokens.h"

namespace datcodec {
namespace {

std::vector<std::string> takeAll(TextView text, Delims d, int calls) {
  TokenCursor c(text, d);
  std::vector<std::string> out;
  for (int i = 0; i < calls; ++i) out.push_back(toUtf8(c.next()));
  return out;
}

TEST(NextToken, CollapsesDelimitersAndReportsTheEnd) {
  TokenCursor c(u"a\t\tb", Delims("\t"));
  EXPECT_EQ(c.next(), u"a");
  EXPECT_EQ(c.next(), u"b");
  EXPECT_EQ(c.next(), u"");
  EXPECT_TRUE(c.ended());
  EXPECT_THROW(c.next(), LineError);

  EXPECT_EQ(takeAll(u"name=[]", "=[]", 2), (std::vector<std::string>{"name", ""}));
  EXPECT_EQ(takeAll(u"id=12", "=[]", 3), (std::vector<std::string>{"id", "12", ""}));
  EXPECT_EQ(takeAll(u"name=[a]b]", "=[]", 2), (std::vector<std::string>{"name", "a"}));
  EXPECT_EQ(takeAll(u"==[[x", "=[]", 1), (std::vector<std::string>{"x"}));
  EXPECT_EQ(takeAll(u"", "=[]", 1), (std::vector<std::string>{""}));
}

TEST(TabFields, TakesFieldsByPositionAndNamesTheMissingOne) {
  const TabFields f(u"server_name_begin\tid=3\tname=[x]\tdesc=[]\tserver_name_end", 6);
  EXPECT_EQ(f[1], u"server_name_begin");
  EXPECT_EQ(f.integer(2, "=[]"), 3);
  EXPECT_EQ(f.value(3, "=[]"), u"x");
  EXPECT_EQ(f[6], u"");

  try {
    const TabFields g(u"a\tb\tc\td", 6);
    FAIL() << "four tab fields are one too few for six";
  } catch (const LineError& e) {
    EXPECT_EQ(e.field(), 5);
    EXPECT_STREQ(e.what(), "tab field 5 is missing (the line has 4 tab fields, 5 are needed)");
  }
}

TEST(TabFields, AValueNeedsAKeyOrSomethingOutsideTheDelimiters) {
  const TabFields f(u"begin\t=[]\tkey\tk=v", 4);
  try {
    (void)f.value(2, "=[]");
    FAIL();
  } catch (const LineError& e) {
    EXPECT_EQ(e.field(), 2);
    EXPECT_STREQ(e.what(), "tab field 2 has too few values");
  }
  EXPECT_EQ(f.value(3, "=[]"), u"");
  EXPECT_EQ(f.value(4, "=[]"), u"v");
}

}  // namespace
}  // namespace datcodec
