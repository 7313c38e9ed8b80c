/*
 * Checks the npc name table codec. A binary record holds an id, the name, the nick and a 32-bit
 * colour, while the text line shows nickcolor, nick and name in that order. Decoding maps three
 * colour numbers to default, raid and quest, and any other number to an empty value; encoding maps
 * those words back and writes 0 for anything else. Further cases cover fields taken by position, a
 * truncated record and a line with too few tab fields.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class NpcNameTable : public TableTest {
 protected:
  const TableSpec table = npcNameTable();
};

TEST_F(NpcNameTable, DecodesColourNamesInTextOrder) {
  // Five records: the first three colours have names, 0 and 0x12345678 do not, and the fifth name
  // is stored wide.
  const auto dat = tableFile(5, DatBuilder()
                                    .i32(1).datString("Gremlin").datString("").i32(-5642084)
                                    .i32(2).datString("Boss").datString("Lord").i32(-95425)
                                    .i32(3).datString("Guide").datString("Helper").i32(-32768)
                                    .i32(4).datString("Plain").datString("x").i32(0)
                                    .i32(5).wideDatString(u"W\u00E9de").datString("y").i32(0x12345678));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text, u"npc_begin\tid=1\tnickcolor=default\tnick=[]\tname=[Gremlin]\tnpc_end\r\n"
                  u"npc_begin\tid=2\tnickcolor=raid\tnick=[Lord]\tname=[Boss]\tnpc_end\r\n"
                  u"npc_begin\tid=3\tnickcolor=quest\tnick=[Helper]\tname=[Guide]\tnpc_end\r\n"
                  u"npc_begin\tid=4\tnickcolor=\tnick=[x]\tname=[Plain]\tnpc_end\r\n"
                  u"npc_begin\tid=5\tnickcolor=\tnick=[y]\tname=[W\u00E9de]\tnpc_end\r\n");
  EXPECT_TRUE(reporter_.messages.empty());
  // Back again: the wide name is written narrow and the unnamed colour as 0.
  EXPECT_EQ(encodeText(table, text), tableFile(5, DatBuilder()
                                                      .i32(1).datString("Gremlin").datString("").i32(-5642084)
                                                      .i32(2).datString("Boss").datString("Lord").i32(-95425)
                                                      .i32(3).datString("Guide").datString("Helper").i32(-32768)
                                                      .i32(4).datString("Plain").datString("x").i32(0)
                                                      .i32(5).datString("W\xE9" "de").datString("y").i32(0)));
}

// Each line is encoded alone. Brackets around the colour are accepted, while a colour word in
// another case or a long text becomes 0. Keys are ignored, so the fourth tab field goes to the
// nick and the fifth to the name. npc_end may be missing. Each character the code page lacks
// becomes one #, and a surrogate pair also counts as one.
TEST_F(NpcNameTable, EncodesByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  const Case cases[] = {
      {"colour in brackets", u"npc_begin\tid=7\tnickcolor=[raid]\tnick=[n]\tname=[m]\tnpc_end",
       DatBuilder().i32(7).datString("m").datString("n").i32(-95425).bytes()},
      {"colour in another case", u"npc_begin\tid=7\tnickcolor=Default\tnick=[n]\tname=[m]\tnpc_end",
       DatBuilder().i32(7).datString("m").datString("n").i32(0).bytes()},
      {"long colour text", u"npc_begin\tid=7\tnickcolor=" + std::u16string(60, u'q') + u"\tnick=[n]\tname=[m]\tnpc_end",
       DatBuilder().i32(7).datString("m").datString("n").i32(0).bytes()},
      {"keys are not read", u"npc_begin\tid=7\tnickcolor=quest\tname=[m]\tnick=[n]\tnpc_end",
       DatBuilder().i32(7).datString("n").datString("m").i32(-32768).bytes()},
      {"no end marker", u"npc_begin\tid=8\tnickcolor=\tnick=[]\tname=[m]",
       DatBuilder().i32(8).datString("m").datString("").i32(0).bytes()},
      {"unmappable characters", u"npc_begin\tid=9\tnickcolor=raid\tnick=[\u4E2D]\tname=[a\U0001F600b]\tnpc_end",
       DatBuilder().i32(9).datString("a#b").datString("#").i32(-95425).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

// The record ends one byte into its colour, so the decode must stop with the format message and
// write no text file.
TEST_F(NpcNameTable, TruncatedRecordIsAFormatError) {
  writeFile(path(table.datName()), tableFile(1, DatBuilder().i32(1).datString("a").datString("b").u8(0)));
  EXPECT_EQ(decode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.messages, std::vector<std::string>{"npcname-e.dat file format error"});
  EXPECT_FALSE(exists(path(table.txtName())));
}

// Four tab fields and no npc_end: five are needed, so the end marker is the only optional field.
TEST_F(NpcNameTable, FourTabFieldsAreTooFew) {
  writeFile(path(table.txtName()), utf16File(u"npc_begin\tid=1\tnickcolor=raid\tname=[m]\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{"npcname-e.txt line 1: tab field 5 is missing (the line has 4 "
                                                       "tab fields, 5 are needed)"});
}

}  // namespace
}  // namespace datcodec::test
