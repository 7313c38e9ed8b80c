#include <gtest/gtest.h>

#include <algorithm>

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

// Text made only of characters below U+0300 that the code page has takes a
// short way; the same text followed by a character that sends it the long way
// (one the code page lacks, which becomes "#") must give the same bytes.
TEST(CodePage, TheShortWayAgreesWithTheLongOne) {
  for (const char* name : {"windows-1252", "windows-1251", "windows-1250"}) {
    const auto cp = CodePage::open(name);
    ASSERT_TRUE(cp) << name;
    Text all;
    std::string allBytes;
    for (char16_t u = 1; u < 0x300; ++u) {
      const Text text = {u, u'a'};
      const std::string shortWay = narrow(*cp, text);
      EXPECT_EQ(narrow(*cp, text + u"\u4E2D"), shortWay + "#") << name << " U+" << std::hex << int(u);
      all += u;
      allBytes += shortWay.substr(0, shortWay.size() - 1);
    }
    EXPECT_EQ(narrow(*cp, all), allBytes) << name;
    // Bytes to text a byte at a time and all at once.
    std::string bytes;
    Text expected;
    for (int b = 1; b < 256; ++b) {
      bytes += static_cast<char>(b);
      expected += wide(*cp, std::string(1, static_cast<char>(b)));
    }
    EXPECT_EQ(wide(*cp, bytes), expected) << name;
  }
}

// The conversion that ends at the first zero byte (narrow strings) takes a
// short way of its own; it must agree with the whole conversion cut there.
TEST(CodePage, ConvertingToTheFirstZeroAgreesWithCuttingTheWholeConversion) {
  const Text cases[] = {
      Text(),
      Text(u"abc"),
      Text(u"a\0b", 3),
      Text(u"\0", 1),
      Text(u"\0\0x", 3),
      Text(u"ab\0", 3),
      Text(u"\u00E9\u02FF\0x", 4),
      Text(u"e\u0301\0x", 4),      // composes on the long way, then the zero
      Text(u"\0\u0301", 2),         // a mark after the zero
      Text(u"a\0\u4E2D", 3),        // the long way's character only after the zero
      Text(u"\u4E2Da\0b", 4),       // the long way from the start
      Text(u"\xD800\0z", 3),        // a lone surrogate before the zero
      Text(u"\U0001F600\0", 3),
      Text(u"\x81\x7F\x01\0", 4),
  };
  // Runs of eight and more units, taken eight at a time while they are plain
  // ASCII, with every kind of unit at every place of a step.
  std::vector<Text> texts(std::begin(cases), std::end(cases));
  for (const char16_t odd : {u'\0', u'\x01', u'\x7F', u'\x80', u'\xFF', u'\u0100', u'\u017F', u'\u0301',
                             u'\u4E2D', u'\xD800', u'\xFF7F', u'\\', u'~'}) {
    for (size_t at = 0; at < 19; ++at) {
      Text text(19, u'q');
      text[at] = odd;
      texts.push_back(text);
    }
  }
  for (const char* name : {"windows-1252", "windows-1251", "windows-932"}) {
    const auto cp = CodePage::open(name);
    ASSERT_TRUE(cp) << name;
    for (const Text& text : texts) {
      std::string whole = narrow(*cp, text);
      whole = whole.substr(0, whole.find('\0'));
      std::string toZero = "stale bytes";
      cp->fromUnicodeToZero(text, toZero);
      EXPECT_EQ(toZero, whole) << name << " " << testing::PrintToString(text);
      const bool alone = std::none_of(text.begin(), text.end(), [](char16_t u) {
        return (u >= 0x300 && u < 0x370) || (u >= 0xD800 && u < 0xE000);
      });
      if (alone) {
        std::string unitByUnit;  // nothing to compose or pair: each unit alone
        for (const char16_t u : text) unitByUnit += narrow(*cp, Text(1, u));
        EXPECT_EQ(narrow(*cp, text), unitByUnit) << name << " " << testing::PrintToString(text);
      }
    }
  }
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

// Code pages of two-byte characters go through the platform one character at a
// time: nothing may come out as a near look-alike, and only a base and a mark
// of a combining class other than 0 compose.
TEST(CodePage, TwoByteCodePagesTakeNoLookAlikes) {
  const auto japanese = CodePage::open("windows-932");
  ASSERT_TRUE(japanese);
  EXPECT_EQ(narrow(*japanese, u"\u0101\u00E9"), "##");            // not "ae"
  EXPECT_EQ(narrow(*japanese, u"\U0001F600x"), "#x");              // a surrogate pair is one "#"
  EXPECT_EQ(narrow(*japanese, u"\u304B\u3099"), "\x82\xAA");       // ka and the voiced mark: ga
  EXPECT_EQ(narrow(*japanese, u"=\u0338"), "\x81\x82");            // a mark of class 1: not equal to
  EXPECT_EQ(narrow(*japanese, u"a\u0304"), "a#");                   // a-macron is not in the code page
  const auto korean = CodePage::open("windows-949");
  ASSERT_TRUE(korean);
  EXPECT_EQ(narrow(*korean, u"\uAC00"), "\xB0\xA1");
  EXPECT_EQ(narrow(*korean, u"\u1100\u1161"), "##");              // conjoining jamo have class 0
}

// A lead byte that the next byte cannot follow stands alone for the platform's
// replacement character; the byte after it is kept.
TEST(CodePage, AStrayLeadByteKeepsTheByteAfterIt) {
  const auto japanese = CodePage::open("windows-932");
  ASSERT_TRUE(japanese);
  const Text text = wide(*japanese, "\xE9 x\x82\xA0");
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text.substr(1), u" x\u3042");
}

// The names a user may give: the usual spellings of a code page open the same one.
TEST(CodePage, NamesOfTheSameCodePage) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"windows-1251", u"\u0416", "\xC6"}, {"cp1251", u"\u0416", "\xC6"},         {"WINDOWS-1251", u"\u0416", "\xC6"},
      {"iso-8859-5", u"\u0416", "\xB6"},   {"shift_jis", u"\u3042", "\x82\xA0"}, {"windows-1250", u"\u0141", "\xA3"},
  };
  for (const Case& c : cases) {
    const auto cp = CodePage::open(c.name);
    ASSERT_TRUE(cp) << c.name;
    EXPECT_EQ(narrow(*cp, c.text), c.bytes) << c.name;
    EXPECT_EQ(wide(*cp, c.bytes), c.text) << c.name;
  }
  EXPECT_TRUE(CodePage::open(CodePage::kDefaultName));
  for (const char* unknown : {"windows-", "windows-99999", "cp", "iso-8859-99", "no-such-code-page"}) {
    EXPECT_EQ(CodePage::open(unknown), nullptr) << unknown;
  }
}

// Narrow strings are bytes of a code page in which text's ASCII characters are
// single bytes: UTF-16, UTF-32, UTF-7 and EBCDIC are refused, saying why where
// the platform knows them; UTF-8 and the multi-byte Asian code pages are not.
TEST(CodePage, OnlyCodePagesThatKeepAsciiAsBytesOpen) {
  for (const char* name : {"windows-1252", "windows-932", "shift_jis", "windows-949", "utf-8", "ibm-437", "iso-8859-5"}) {
    std::string refusal = "stale";
    EXPECT_TRUE(CodePage::open(name, &refusal)) << name;
    EXPECT_EQ(refusal, "") << name;
  }
  int explained = 0;
  for (const char* name : {"utf-16", "utf-16le", "utf-32", "utf-7", "ibm-037"}) {
    std::string refusal;
    EXPECT_EQ(CodePage::open(name, &refusal), nullptr) << name;
    if (refusal.empty()) continue;  // a name this platform does not know at all
    ++explained;
    EXPECT_EQ(refusal, "code page '" + std::string(name) +
                           "' does not keep the ASCII characters as single bytes; narrow strings need one that does "
                           "(windows-1252, windows-932, gb18030, utf-8, ...)");
  }
  EXPECT_GE(explained, 1);
}

TEST(CodePage, MultiByteCodePagesSayWhenBytesAreNotValid) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"windows-932", "\x82\xA0", true},  {"windows-932", "a\x82", false}, {"windows-932", "\xFF", false},
      {"utf-8", "a\xC3\xA9", true},      {"utf-8", "\xFF", false},      {"utf-8", "\xC3(", false},
      {"windows-1252", "\x81\xFF", true},
  };
  for (const Case& c : cases) {
    const auto cp = CodePage::open(c.name);
    ASSERT_TRUE(cp) << c.name;
    Text out;
    EXPECT_EQ(cp->toUnicode(c.bytes, out), c.valid) << c.name << " " << c.bytes;
    EXPECT_FALSE(out.empty()) << c.name;
  }
}

}  // namespace
}  // namespace datcodec
