/*
 * Tests the string forms of DatReader and DatWriter: the dat string with a one- or two-byte length
 * head, wide dat strings that read in full but are written narrow, the int32-sized wide string
 * with its none rule, and lengths the data cannot hold. Each case writes or reads through the
 * written and reading helpers and compares exact bytes or text.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class DatStrings : public TableTest {};

TEST_F(DatStrings, NarrowLengthBytes) {
  struct Case {
    size_t chars;
    Bytes head;
  };
  // The stored length is chars + 1 for the final zero; up to 63 it takes one byte, beyond that the
  // first byte is 0x40 plus the low six bits and the second byte the rest, e.g. 1023 chars store
  // 1024, giving 0x40 | 0 and then 1024 >> 6 = 0x10.
  const Case cases[] = {
      {0, {0x00}}, {3, {0x04}}, {62, {0x3F}}, {63, {0x40, 0x01}}, {1023, {0x40, 0x10}}, {16382, {0x7F, 0xFF}},
  };
  for (const Case& c : cases) {
    const Bytes b = written([&](DatWriter& out) { out.datString(Text(c.chars, u'a')); });
    ASSERT_GE(b.size(), c.head.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.head.size())), c.head) << c.chars;
    // An empty string is the single 0x00 byte, with no terminating zero after it.
    EXPECT_EQ(b.size(), c.chars == 0 ? 1 : c.head.size() + c.chars + 1) << c.chars;
    if (c.chars > 0) {
      EXPECT_EQ(b.back(), 0);
    }
    Text back;
    reading(b, [&](DatReader& in) { in.datString(back); });
    EXPECT_EQ(back, Text(c.chars, u'a'));
  }
}

TEST_F(DatStrings, NarrowTextTooLongForTwoLengthBytesEndsTheRun) {
  // 16383 characters would need a stored 16384, one past the largest two-byte head 0x7F 0xFF.
  EXPECT_THROW(written([](DatWriter& out) { out.datString(Text(16383, u'a')); }), LineError);
}

TEST_F(DatStrings, WideDatStringsReadAndAreWrittenNarrow) {
  Text back;
  reading(DatBuilder().wideDatString(u"h\u00E9\u4E2D").bytes(), [&](DatReader& in) { in.datString(back); });
  EXPECT_EQ(back, u"h\u00E9\u4E2D");
  // The é keeps its one byte 0xE9 while the CJK character comes out as '#', and the head 0x04
  // counts the three characters plus the zero.
  EXPECT_EQ(written([&](DatWriter& out) { out.datString(back); }), (Bytes{0x04, 'h', 0xE9, '#', 0x00}));
  const std::u16string longText(100, u'\u0416');
  reading(DatBuilder().wideDatString(longText).bytes(), [&](DatReader& in) { in.datString(back); });
  EXPECT_EQ(back, longText);
}

TEST_F(DatStrings, SizedWideStringAndTheNoneRule) {
  EXPECT_EQ(written([](DatWriter& out) { out.sizedWideString(u"none", NoneRule::Apply); }), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(written([](DatWriter& out) { out.sizedWideString(u"", NoneRule::Apply); }), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(written([](DatWriter& out) { out.sizedWideString(u"none", NoneRule::Off); }),
            (Bytes{8, 0, 0, 0, 'n', 0, 'o', 0, 'n', 0, 'e', 0}));
  // Reading a zero length gives "none" under Apply and an empty text under Off, matching how Apply
  // writes both "none" and "" as a zero length.
  Text a, b;
  reading(Bytes{0, 0, 0, 0, 0, 0, 0, 0}, [&](DatReader& in) {
    in.sizedWideString(a, NoneRule::Apply);
    in.sizedWideString(b, NoneRule::Off);
  });
  EXPECT_EQ(a, u"none");
  EXPECT_EQ(b, u"");
  const std::u16string big(5000, u'x');  // beyond any working buffer, carried in full
  reading(DatBuilder().sized(big).bytes(), [&](DatReader& in) { in.sizedWideString(a, NoneRule::Off); });
  EXPECT_EQ(a, big);
  // The text ends at its first zero unit, and the rest of its bytes are passed
  // over to the next field, whether the zero comes early or late in a long string.
  for (const size_t before : {size_t{2}, size_t{70000}}) {
    std::u16string stored(before, u'x');
    stored += u'\0';
    stored.append(200000, u'y');
    int32_t next = 0;
    reading(DatBuilder().sized(stored).i32(7).bytes(), [&](DatReader& in) {
      in.sizedWideString(a, NoneRule::Off);
      next = in.i32();
    });
    EXPECT_EQ(a, std::u16string(before, u'x'));
    EXPECT_EQ(next, 7);
  }
}

TEST_F(DatStrings, ImpossibleLengthsAreFormatErrors) {
  const Bytes sizedCases[] = {
      DatBuilder().i32(-2).bytes(),                      // negative
      DatBuilder().i32(3).u8('a').u8(0).u8('b').bytes(),  // odd
      DatBuilder().i32(8).u8('a').u8(0).bytes(),          // longer than the data
  };
  for (const Bytes& b : sizedCases) {
    Text t;
    reading(b, [&](DatReader& in) { EXPECT_THROW(in.sizedWideString(t, NoneRule::Off), FormatError); });
  }
  const Bytes datStringCases[] = {
      DatBuilder().u8(0x05).u8('a').bytes(),  // narrow payload past the end
      DatBuilder().u8(0x41).bytes(),          // second length byte missing
      DatBuilder().u8(0x83).u8('a').bytes(),  // wide payload past the end
  };
  for (const Bytes& b : datStringCases) {
    Text t;
    reading(b, [&](DatReader& in) { EXPECT_THROW(in.datString(t), FormatError); });
  }
}

}  // namespace
}  // namespace datcodec::test
