/*
 * Tests the static-object table against its text form. Each record is an int32 id followed by a
 * name, stored as an int32 byte count and then UTF-16LE units. Each text line is
 * `staticobject_begin`, `id=` and `name=[...]`. The tests check that decoding then encoding gives
 * back the same bytes, how names are cut and sized when encoding, and that a line with too few tab
 * fields ends the run.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class StaticObjectTable : public TableTest {
 protected:
  const TableSpec table = staticObjectTable();
};

TEST_F(StaticObjectTable, RoundTripKeepsCharactersOfAnyCodePage) {
  // The middle name is 5 ASCII units, one for U+4E2D and two for the emoji's surrogate pair, so 8
  // units behind a length of 16. The empty name is a bare length 0.
  const auto dat = tableFile(3, DatBuilder().i32(5).sized(u"").i32(6).sized(u"Gate \u4E2D\U0001F600").i32(7).sized(u"ab"));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text, u"staticobject_begin\tid=5\tname=[none]\tstaticobject_end\r\n"
                  u"staticobject_begin\tid=6\tname=[Gate \u4E2D\U0001F600]\tstaticobject_end\r\n"
                  u"staticobject_begin\tid=7\tname=[ab]\tstaticobject_end\r\n");
  // A byte-equal round trip needs [none] to go back to a zero length, not to the four letters.
  EXPECT_EQ(encodeText(table, text), dat);
}

TEST_F(StaticObjectTable, EncodesNamesUnderTheWiderDelimiterSet) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  // Both "none" and "empty" give id 5 then a zero length. The name is cut before ';' or '{'. A
  // line with no end marker still encodes. Two characters take length 4 and then their low and
  // high bytes.
  const Case cases[] = {
      {"none", u"staticobject_begin\tid=5\tname=[none]\tstaticobject_end", Bytes{5, 0, 0, 0, 0, 0, 0, 0}},
      {"empty", u"staticobject_begin\tid=5\tname=[]\tstaticobject_end", Bytes{5, 0, 0, 0, 0, 0, 0, 0}},
      {"cut at semicolon", u"staticobject_begin\tid=1\tname=[Gate;North]\tstaticobject_end",
       DatBuilder().i32(1).sized(u"Gate").bytes()},
      {"cut at brace", u"staticobject_begin\tid=1\tname=[a{b}]\tstaticobject_end", DatBuilder().i32(1).sized(u"a").bytes()},
      {"no end marker", u"staticobject_begin\tid=7\tname=[x]", DatBuilder().i32(7).sized(u"x").bytes()},
      {"two characters", u"staticobject_begin\tid=2\tname=[\u0416\u00E9]\tstaticobject_end",
       Bytes{2, 0, 0, 0, 4, 0, 0, 0, 0x16, 0x04, 0xE9, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each line becomes a one-record file, so the expected record is wrapped with count 1 and the
    // trailer.
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

TEST_F(StaticObjectTable, TwoTabFieldsAreTooFew) {
  // The line has the begin marker and id only, so the third tab field, the name, is missing.
  writeFile(path(table.txtName()), utf16File(u"staticobject_begin\tid=7\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.errors,
            std::vector<std::string>{"staticobject-e.txt line 1: tab field 3 is missing (the line has 2 tab fields, 3 "
                                     "are needed)"});
}

}  // namespace
}  // namespace datcodec::test
