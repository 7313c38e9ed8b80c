#include <gtest/gtest.h>

#include "core/CodePage.h"

namespace datcodec {
namespace {

std::string narrow(const CodePage& cp, TextView text) {
  std::string out;
  cp.fromUnicode(text, out);
  return out;
}

Text wide(const CodePage& cp, const std::string& bytes) {
  Text out;
  cp.toUnicode(bytes, out);
  return out;
}

TEST(CodePage, Windows1252MapsItsUndefinedBytesToTheSameNumbers) {
  const auto cp = CodePage::open("windows-1252");
  ASSERT_TRUE(cp);
  for (unsigned b : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(wide(*cp, byte), Text(1, static_cast<char16_t>(b)));
    EXPECT_EQ(narrow(*cp, Text(1, static_cast<char16_t>(b))), byte);
  }
  EXPECT_EQ(wide(*cp, "\x80\x9F\xE9"), u"\u20AC\u0178\u00E9");
  EXPECT_EQ(narrow(*cp, u"\u20AC\u0178\u00E9"), "\x80\x9F\xE9");
}

TEST(CodePage, StopsAtTheFirstZeroByte) {
  const auto cp = CodePage::open("windows-1252");
  EXPECT_EQ(wide(*cp, std::string("ab\0cd", 5)), u"ab");
}

TEST(CodePage, UnmappableCodePointsBecomeOneHashEach) {
  const auto cp = CodePage::open("windows-1252");
  EXPECT_EQ(narrow(*cp, u"a\u4E2Db"), "a#b");
  EXPECT_EQ(narrow(*cp, u"\U0001F600x"), "#x");        // a surrogate pair is one code point
  EXPECT_EQ(narrow(*cp, Text(u"\xD800y", 2)), "#y");   // a lone surrogate is one "#"
  EXPECT_EQ(narrow(*cp, Text(u"z\xDC00", 2)), "z#");
}

TEST(CodePage, ComposesABaseAndItsCombiningMarkWhereTheCodePageHasTheResult) {
  const auto cp = CodePage::open("windows-1252");
  EXPECT_EQ(narrow(*cp, u"e\u0301"), "\xE9");    // e + acute is é
  EXPECT_EQ(narrow(*cp, u"q\u0301"), "q#");      // no precomposed q-acute: both convert alone
  EXPECT_EQ(narrow(*cp, u"a\u0304"), "a#");      // ā is not in windows-1252
}

TEST(CodePage, OtherWindowsCodePages) {
  const auto cyrillic = CodePage::open("windows-1251");
  ASSERT_TRUE(cyrillic);
  EXPECT_EQ(narrow(*cyrillic, u"\u0416"), "\xC6");
  EXPECT_EQ(wide(*cyrillic, "\xC6"), u"\u0416");
  const auto japanese = CodePage::open("windows-932");
  ASSERT_TRUE(japanese);
  EXPECT_EQ(narrow(*japanese, u"\u3042"), "\x82\xA0");
  EXPECT_EQ(wide(*japanese, "\x82\xA0"), u"\u3042");
  EXPECT_EQ(narrow(*japanese, u"\u00E9"), "#");
  EXPECT_EQ(CodePage::open("no-such-code-page"), nullptr);
}

}  // namespace
}  // namespace datcodec
