/*
 * Tests the count-prefixed list of sized wide strings in both directions. Reading joins the
 * entries with "];[", shows a lone empty entry as "none" and replaces the target text. Writing
 * takes the bracketed tokens of a tab field and writes how many it keeps, then each one. Counts
 * that are negative, or larger than the remaining bytes allow, fail with FormatError before any
 * entry is read.
 */
#include "tables/groups/CountedStringList.h"

#include "TestSupport.h"

namespace datcodec::test {
namespace {

class CountedStringLists : public TableTest {};

TEST_F(CountedStringLists, TextFormOfEachShape) {
  struct Case {
    DatBuilder list;
    const char* text;
  };
  // Only a list holding one empty entry reads as "none"; an empty first entry of two shows as
  // nothing before "];[b".
  const Case cases[] = {
      {DatBuilder().i32(0), ""},
      {DatBuilder().i32(1).sized(u""), "none"},
      {DatBuilder().i32(1).sized(u"a"), "a"},
      {DatBuilder().i32(2).sized(u"a").sized(u"b"), "a];[b"},
      {DatBuilder().i32(2).sized(u"").sized(u"b"), "];[b"},
      {DatBuilder().i32(9).sized(u"1").sized(u"2").sized(u"3").sized(u"4").sized(u"5").sized(u"6").sized(u"7")
           .sized(u"8").sized(u"9"),
       "1];[2];[3];[4];[5];[6];[7];[8];[9"},
  };
  for (const Case& c : cases) {
    reading(c.list.bytes(), [&](DatReader& in) {
      Text joined = u"the list before";  // replaced, not appended to
      readCountedStringList(in, joined);
      EXPECT_EQ(toUtf8(joined), c.text);
      EXPECT_EQ(in.remaining(), 0u);
    });
  }
}

TEST_F(CountedStringLists, BadCountsAreFormatErrors) {
  for (const DatBuilder& b : {DatBuilder().i32(-1), DatBuilder().i32(0x7FFFFFFF).sized(u"a")}) {
    reading(b.bytes(), [](DatReader& in) {
      Text joined;
      EXPECT_THROW(readCountedStringList(in, joined), FormatError);
    });
  }
  // Three entries need at least 12 bytes; the 8 there are not even read.
  reading(DatBuilder().i32(3).sized(u"").sized(u"").bytes(), [](DatReader& in) {
    Text joined;
    EXPECT_THROW(readCountedStringList(in, joined), FormatError);
    // The count is checked before anything is read, so all 8 bytes of the two empty entries stay
    // unread and the output keeps its empty start.
    EXPECT_EQ(in.remaining(), 8u);
    EXPECT_EQ(joined, u"");
  });
}

TEST_F(CountedStringLists, EncodesTheTokensOfAField) {
  struct Case {
    const char16_t* field;
    DatBuilder list;
  };
  // A leading [none] becomes one empty entry and nothing after it is kept, empty tokens are
  // skipped, a later [none] stays literal text, and spaces stay inside an entry.
  const Case cases[] = {
      {u"mesh={[a];[b]}", DatBuilder().i32(2).sized(u"a").sized(u"b")},
      {u"mesh={[none]}", DatBuilder().i32(1).sized(u"")},
      {u"mesh={[]}", DatBuilder().i32(0)},
      {u"mesh={[none];[b]}", DatBuilder().i32(1).sized(u"")},
      {u"mesh={[a];[none]}", DatBuilder().i32(2).sized(u"a").sized(u"none")},
      {u"mesh={[a];[];[b]}", DatBuilder().i32(2).sized(u"a").sized(u"b")},
      {u"={[]}", DatBuilder().i32(0)},
      {u"mesh={[a b]}", DatBuilder().i32(1).sized(u"a b")},
  };
  for (const Case& c : cases) {
    const Bytes bytes = written([&](DatWriter& out) {
      const std::u16string line = std::u16string(u"begin\t") + c.field;  // the fields are views into it
      const TabFields f(line, 2);
      writeCountedStringList(f, 2, out);
    });
    EXPECT_EQ(bytes, c.list.bytes()) << toUtf8(c.field);
  }
  // Lists short enough to be kept while counted, and longer ones taken apart twice.
  for (const int count : {31, 32, 33, 70}) {
    std::u16string line = u"begin\tmesh={";
    DatBuilder list;
    list.i32(count);
    for (int i = 0; i < count; ++i) {
      const std::u16string entry = u"m" + widen(std::to_string(i));
      // The first entry opens with "[" and each later one with ";[", so the field reads
      // {[m0];[m1];...} in entry order.
      line += (i > 0 ? u";[" : u"[") + entry + u"]";
      list.sized(entry);
    }
    line += u"}";
    const Bytes bytes = written([&](DatWriter& out) { writeCountedStringList(TabFields(line, 2), 2, out); });
    EXPECT_EQ(bytes, list.bytes()) << count;
  }
}

}  // namespace
}  // namespace datcodec::test
