#include "core/ConvertIntText.h"

#include <algorithm>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

TEST(ConvertIntText, WritesBothForms) {
  struct Case {
    IntTextMode mode;
    int32_t value;
    const char16_t* text;
  };
  const Case cases[] = {
      {kIntTextBinary, 1, u"00000000000000000000000000000001"},
      {kIntTextBinary, INT32_MIN, u"10000000000000000000000000000000"},
      {kIntTextBinary, -2, u"11111111111111111111111111111110"},
      {kIntTextHex, 255, u"000000FF"},
      {kIntTextHex, -5642084, u"FFA9E89C"},
  };
  for (const Case& c : cases) {
    int32_t v = c.value;
    Text text = u"left over";
    ConvertIntText(kIntToText, c.mode, v, text);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(ConvertIntText, ReadsBothForms) {
  struct Case {
    IntTextMode mode;
    const char16_t* text;
    uint32_t value;
  };
  const Case cases[] = {
      {kIntTextBinary, u"", 0},
      {kIntTextBinary, u"101", 5},                                     // short: the low bits
      {kIntTextBinary, u"1x1", 5},                                     // anything but "1" is a 0
      {kIntTextBinary, u"10000000000000000000000000000000", 0x80000000u},
      {kIntTextBinary, u"11100000000000000000000000000000001", 0x00000001u},  // 35 characters: the last 32
      {kIntTextHex, u"", 0},
      {kIntTextHex, u"000000FF", 255},
      {kIntTextHex, u"FFA9E89C", 0xFFA9E89Cu},
      {kIntTextHex, u"000000ff", 47 * 16 + 47},                        // lowercase "f" is 102 - 55 = 47
      {kIntTextHex, u"123456789", 0x23456789u},                       // nine digits: the last eight
      {kIntTextHex, u"G", 16},
      {kIntTextHex, u" ", static_cast<uint32_t>(' ' - 55)},            // wraps below zero
  };
  for (const Case& c : cases) {
    int32_t v = 7;
    Text text = c.text;
    ConvertIntText(kTextToInt, c.mode, v, text);
    EXPECT_EQ(static_cast<uint32_t>(v), c.value) << toUtf8(c.text);
  }
}

// Binary digits are read eight at a time: every length, and a unit that is not
// "1" (some sharing a byte with it) at every place, must read as the plain
// digit-by-digit rule does.
TEST(ConvertIntText, BinaryAgreesWithThePlainRuleAtEveryPlace) {
  auto plain = [](const Text& text) {
    uint32_t v = 0;
    for (const char16_t c : text) v = (v << 1) | (c == u'1' ? 1u : 0u);
    return v;
  };
  for (size_t length = 0; length <= 41; ++length) {
    for (const char16_t odd : {u'0', u'1', u'2', u'\u0131', u'\u3100', u'\u3131', u' '}) {
      for (size_t at = 0; at < std::max<size_t>(length, 1); ++at) {
        Text text(length, at % 3 == 0 ? u'1' : u'0');
        for (size_t k = 0; k < length; k += 5) text[k] = u'1';
        if (at < length) text[at] = odd;
        int32_t v = 7;
        Text copy = text;
        ConvertIntText(kTextToInt, kIntTextBinary, v, copy);
        EXPECT_EQ(static_cast<uint32_t>(v), plain(text)) << toUtf8(text);
      }
    }
  }
}

TEST(ConvertIntText, OtherModesDoNothing) {
  int32_t v = 42;
  Text text = u"101";
  ConvertIntText(kIntToText, static_cast<IntTextMode>(2), v, text);
  ConvertIntText(kTextToInt, static_cast<IntTextMode>(-1), v, text);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(text, u"101");
}

}  // namespace
}  // namespace datcodec::test
