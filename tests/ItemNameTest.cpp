/*
 * Checks the item name table in both directions: decoding builds one tab line per record, and
 * encoding turns text back into records, including how lines are joined into records, how values
 * are cut from brackets, which field errors come first, and how damaged records are rejected. The
 * fixture's line() and record() describe the same record as text and as bytes, so a case can write
 * whichever form it needs and compare the other. Every comparison goes through tableFile(), which
 * puts the record count in front of the concatenated records.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Each test uses the same item name table and the shared reporter and folder of TableTest.
class ItemNameTable : public TableTest {
 protected:
  const TableSpec table = itemNameTable();
  // Fixed extras to match record(): empty additionalname, popup 0 and description "d".
  static std::u16string line(const std::u16string& id, const std::u16string& name) {
    return u"item_name_begin\tid=" + id + u"\tname=[" + name + u"]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_end";
  }
  // The byte order differs from the text order: description comes before popup here, while the
  // text line puts popup first.
  static Bytes record(int32_t id, const std::u16string& name) {
    return DatBuilder().i32(id).sized(name).sized(u"").datString("d").i32(0).bytes();
  }
};

TEST_F(ItemNameTable, RoundTripWithoutTheNoneRule) {
  // The third record's description is "=", which decodes as it is but cannot be read back.
  const auto dat = tableFile(3, DatBuilder()
                                    .i32(1).sized(u"Short Sword").sized(u"").datString("A plain blade.").i32(-1)
                                    .i32(2).sized(u"none").sized(u"\u4E2D\u6587").datString("").i32(7)
                                    .i32(3).sized(u"").sized(u"x").datString("=").i32(0));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text,
            u"item_name_begin\tid=1\tname=[Short Sword]\tadditionalname=[]\tpopup=-1\tdescription=[A plain blade.]\titem_name_end\r\n"
            u"item_name_begin\tid=2\tname=[none]\tadditionalname=[\u4E2D\u6587]\tpopup=7\tdescription=[]\titem_name_end\r\n"
            u"item_name_begin\tid=3\tname=[]\tadditionalname=[x]\tpopup=0\tdescription=[=]\titem_name_end\r\n");
  // "=" is a delimiter of the description, so that one value is lost; all else comes back.
  EXPECT_EQ(encodeText(table, text), tableFile(3, DatBuilder()
                                                      .i32(1).sized(u"Short Sword").sized(u"").datString("A plain blade.").i32(-1)
                                                      .i32(2).sized(u"none").sized(u"\u4E2D\u6587").datString("").i32(7)
                                                      .i32(3).sized(u"").sized(u"x").datString("").i32(0)));
}

// A description stored wide decodes in full, but encoding always writes the narrow code page form:
// é fits as the single byte E9, while the CJK character does not and becomes "#".
TEST_F(ItemNameTable, WideDescriptionComesBackNarrowWithHashes) {
  const auto dat = tableFile(1, DatBuilder().i32(4).sized(u"n").sized(u"").wideDatString(u"caf\u00E9 \u4E2D").i32(0));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text, u"item_name_begin\tid=4\tname=[n]\tadditionalname=[]\tpopup=0\tdescription=[caf\u00E9 \u4E2D]\titem_name_end\r\n");
  EXPECT_EQ(encodeText(table, text), tableFile(1, DatBuilder().i32(4).sized(u"n").sized(u"").datString("caf\xE9 #").i32(0)));
}

TEST_F(ItemNameTable, JoinsRecordsUpToTheEndMarker) {
  struct Case {
    const char* name;
    std::u16string text;
    int32_t count;
    Bytes records;
  };
  // Each case gives whole text and the number of records it must encode to. A line with no end
  // marker is joined to the lines that follow it. This is why the comment line takes the first
  // record with it and leaves only record 2. The end marker counts even when it is split over
  // lines or stands inside a name, and a record cut off at the end of the text still counts.
  const Case cases[] = {
      {"a record over three lines",
       u"item_name_begin\tid=1\tname=[Lo\r\nng]\tadditionalname=[]\tpopup=0\r\n\tdescription=[d]\titem_name_end\r\n" + line(u"2", u"b") + u"\r\n",
       2, DatBuilder().raw(record(1, u"Long")).raw(record(2, u"b")).bytes()},
      {"short pieces are joined before the line filter",
       u"item_name\r\n_begin\tid=\r\n3\tname=[c]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_end\r\n", 1,
       record(3, u"c")},
      {"a comment swallows the next record",
       u"// no end marker here\r\n" + line(u"1", u"a") + u"\r\n" + line(u"2", u"b") + u"\r\n", 1, record(2, u"b")},
      {"the last record without its end marker",
       line(u"1", u"a") + u"\r\nitem_name_begin\tid=2\tname=[b]\tadditionalname=[]\tpopup=0\tdescription=[d]\r\n", 2,
       DatBuilder().raw(record(1, u"a")).raw(record(2, u"b")).bytes()},
      {"an end marker broken over two lines, one character on the second",
       u"item_name_begin\tid=7\tname=[g]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_en\r\nd\r\n" +
           line(u"8", u"h") + u"\r\n",
       2, DatBuilder().raw(record(7, u"g")).raw(record(8, u"h")).bytes()},
      {"an end marker broken over three lines",
       u"item_name_begin\tid=7\tname=[g]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_\r\nna\r\nme_end\r\n" +
           line(u"8", u"h") + u"\r\n",
       2, DatBuilder().raw(record(7, u"g")).raw(record(8, u"h")).bytes()},
      {"a name holding the end marker ends the joining",
       u"item_name_begin\tid=5\tname=[item_name_end]\tadditionalname=[]\tpopup=0\tdescription=[d]\r\n" + line(u"6", u"f") + u"\r\n",
       2, DatBuilder().raw(record(5, u"item_name_end")).raw(record(6, u"f")).bytes()},
  };
  // Records are compared as one concatenated run, so a record that is lost, split or merged shows
  // as a byte difference.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.text), tableFile(c.count, DatBuilder().raw(c.records)));
  }
}

TEST_F(ItemNameTable, EncodesValuesUnderTheBracketSet) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  // Values are taken by tab position, not by key. In the last case, field 2 "popup=2" gives id 2,
  // fields 3 to 5 give name x, additionalname y and popup 3, field 6 gives description z, and the
  // begin marker "begin" is not checked. A name such as "a=b" is cut at "=", and "[[a]" keeps only
  // "a".
  const Case cases[] = {
      {"cut at an equals sign", u"item_name_begin\tid=1\tname=[a=b]\tadditionalname=[]\tpopup=0\tdescription=[d]",
       DatBuilder().i32(1).sized(u"a").sized(u"").datString("d").i32(0).bytes()},
      {"a second opening bracket is lost",
       u"item_name_begin\tid=1\tname=[[a]\tadditionalname=[]\tpopup=0\tdescription=[d]\titem_name_end",
       DatBuilder().i32(1).sized(u"a").sized(u"").datString("d").i32(0).bytes()},
      {"keys are not read",
       u"begin\tpopup=2\tdescription=[x]\tname=[y]\tid=3\tadditionalname=[z]\titem_name_end",
       DatBuilder().i32(2).sized(u"x").sized(u"y").datString("z").i32(3).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

// All five values are taken, in tab field order, before anything is written: a
// line with several faults ends the run on the first field that lacks its value.
TEST_F(ItemNameTable, ValuesAreTakenBeforeAnythingIsWritten) {
  // In both lines field 5 is the popup field, whose value is only "=". It is reported before the
  // oversized description that follows it.
  struct Case {
    const char* name;
    std::u16string line;
    std::string error;
  };
  const Case cases[] = {
      {"popup and description without values",
       u"item_name_begin\tid=1\tname=[a]\tadditionalname=[]\t=\t[]\titem_name_end",
       "itemname-e.txt line 1: tab field 5 has too few values"},
      {"a description too long and a popup without a value",
       u"item_name_begin\tid=1\tname=[a]\tadditionalname=[]\t=\tdescription=[" + std::u16string(20000, u'd') +
           u"]\titem_name_end",
       "itemname-e.txt line 1: tab field 5 has too few values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly one message is expected: the run ends on the first faulty field, so later faults
    // produce no messages.
    EXPECT_EQ(encodeErrors(table, c.line + u"\r\n"), std::vector<std::string>{c.error});
  }
}

TEST_F(ItemNameTable, BrokenRecordsAreFormatErrors) {
  struct Case {
    const char* name;
    DatBuilder record;
  };
  // Each case ends decoding partway: the popup has two bytes where four are needed, the name count
  // of 400 runs past the 10 bytes that follow, and a name count of 3 cannot hold whole UTF-16
  // characters.
  const Case cases[] = {
      {"popup cut short", DatBuilder().i32(1).sized(u"a").sized(u"b").datString("c").u8(0).u8(0)},
      {"name longer than the file", DatBuilder().i32(1).i32(400).raw(Bytes(10, 'a'))},
      {"odd name byte count", DatBuilder().i32(1).i32(3).raw(Bytes(3, 'a')).sized(u"").datString("").i32(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case so that only this case's messages are compared.
    reporter_ = {};
    writeFile(path(table.datName()), tableFile(1, c.record));
    // A format error ends the run with one message about the dat file and writes no text file, not
    // even a partial one.
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"itemname-e.dat file format error"});
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

}  // namespace
}  // namespace datcodec::test
