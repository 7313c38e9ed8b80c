/*
 * Tests the system-message table. Its record holds an id, a fixed word, the message as a
 * DatString, a group number, a colour as 32 raw bits, and two short strings, sound and c3_attr1.
 * Its text line puts group, colour and sound before the message. The fixture's `line` and `record`
 * build matching forms of the same record with id 1 and message "m". The tests cover round trips,
 * mapping group numbers to names and back, parsing colours, and cutting and sizing short strings.
 * They also cover texts the format cannot hold, which end an encode and leave the old file in
 * place, and truncated records, which end a decode without writing text.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class SystemMessageTable : public TableTest {
 protected:
  const TableSpec table = systemMessageTable();

  // Only group, colour, sound and c3_attr1 vary; attr defaults to empty.
  static std::u16string line(const std::u16string& group, const std::u16string& colour, const std::u16string& sound,
                             const std::u16string& attr = u"") {
    return u"msg_begin\tid=1\tgroup=[" + group + u"]\tcolor=[" + colour + u"]\tsound=[" + sound + u"]\tmsg=[m]\tc3_attr1=[" +
           attr + u"]\tmsg_end";
  }
  // A record with the message "m"; sound and c3_attr1 as raw short-string bytes.
  static Bytes record(int32_t group, uint32_t colour, const Bytes& sound, const Bytes& attr = {0}) {
    // Fields go in file order: id 1, fixed word 1, message, group, colour, sound, attr. The
    // default attr {0} is the one-byte empty short string.
    return DatBuilder().i32(1).i32(1).datString("m").i32(group).i32(static_cast<int32_t>(colour)).raw(sound).raw(attr).bytes();
  }
  // The length byte counts the text plus its terminating zero, so "abc" is 4,'a','b','c',0 and the
  // empty string is the single byte 0.
  static Bytes shortString(const std::string& s) {
    if (s.empty()) return {0};
    Bytes b{static_cast<uint8_t>(s.size() + 1)};
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return b;
  }
};

TEST_F(SystemMessageTable, DecodesInTextOrderAndRoundTrips) {
  // Record 12 carries fixed word 5. Record 13 has a wide message, colour -1 and an empty sound.
  // Record 14 has an empty message and group 0.
  const auto dat = tableFile(3, DatBuilder()
                                    .i32(12).i32(5).datString("Welcome.").i32(2).i32(255).raw(shortString("abc")).u8(0)
                                    .i32(13).i32(1).wideDatString(u"Caf\u00E9 \u4E2D").i32(7).i32(-1).u8(0).raw(shortString("x;y"))
                                    .i32(14).i32(1).datString("").i32(0).i32(0x00A9E89C).raw(shortString("ding")).raw(shortString("q")));
  const auto text = decodeBytes(table, dat);
  // Colours print as eight upper-case hex digits, so 255 is 000000FF and -1 is FFFFFFFF. Group
  // numbers 2, 7 and 0 print as server, useitems and none. c3_attr1 x;y decodes whole.
  EXPECT_EQ(text, u"msg_begin\tid=12\tgroup=[server]\tcolor=[000000FF]\tsound=[abc]\tmsg=[Welcome.]\tc3_attr1=[]\tmsg_end\r\n"
                  u"msg_begin\tid=13\tgroup=[useitems]\tcolor=[FFFFFFFF]\tsound=[]\tmsg=[Caf\u00E9 \u4E2D]\tc3_attr1=[x;y]\tmsg_end\r\n"
                  u"msg_begin\tid=14\tgroup=[none]\tcolor=[00A9E89C]\tsound=[ding]\tmsg=[]\tc3_attr1=[q]\tmsg_end\r\n");
  // None of these groups is unknown, so no message is shown.
  EXPECT_TRUE(reporter_.messages.empty());
  // The fixed word comes back as 1, the wide message narrow, c3_attr1 cut at ";".
  EXPECT_EQ(encodeText(table, text),
            tableFile(3, DatBuilder()
                             .i32(12).i32(1).datString("Welcome.").i32(2).i32(255).raw(shortString("abc")).u8(0)
                             .i32(13).i32(1).datString("Caf\xE9 #").i32(7).i32(-1).u8(0).raw(shortString("x"))
                             .i32(14).i32(1).datString("").i32(0).i32(0x00A9E89C).raw(shortString("ding")).raw(shortString("q"))));
}

TEST_F(SystemMessageTable, GroupsGoThroughTheMessageGroupNames) {
  // Decoding: value to name, with the cleared name in the message.
  struct DecodeCase {
    int32_t group;
    const char16_t* name;
    std::vector<std::string> messages;
  };
  // A number with no name decodes to an empty group field and one message giving that number as
  // type and an empty str.
  const DecodeCase decodeCases[] = {
      {0, u"none", {}},
      {1, u"battle", {}},
      {9, u"", {"Unknown type! group=7 type=9 str= "}},
      {-1, u"", {"Unknown type! group=7 type=-1 str= "}},
  };
  for (const DecodeCase& c : decodeCases) {
    SCOPED_TRACE(c.group);
    // The reporter is cleared so that each case's messages are checked alone.
    reporter_ = {};
    EXPECT_EQ(decodeBytes(table, tableFile(1, DatBuilder().raw(record(c.group, 0, {0})))),
              line(c.name, u"00000000", u"") + u"\r\n");
    EXPECT_EQ(reporter_.messages, c.messages);
  }
  // Encoding: name to value, with the cleared value 0 in the message and in the file.
  struct EncodeCase {
    const char16_t* name;
    int32_t group;
    std::vector<std::string> messages;
  };
  // Name lookup is case-sensitive: Battle is unknown although battle decodes. Any unknown or empty
  // name writes group 0 and reports type=0 with the name as str.
  const EncodeCase encodeCases[] = {
      {u"popup", 4, {}},
      {u"none", 0, {}},
      {u"", 0, {"Unknown type! group=7 type=0 str= "}},
      {u"Battle", 0, {"Unknown type! group=7 type=0 str=Battle "}},
      {u"fist", 0, {"Unknown type! group=7 type=0 str=fist "}},
  };
  for (const EncodeCase& c : encodeCases) {
    SCOPED_TRACE(toUtf8(c.name));
    reporter_ = {};
    EXPECT_EQ(encodeText(table, line(c.name, u"0", u"") + u"\r\n"), tableFile(1, DatBuilder().raw(record(c.group, 0, {0}))));
    EXPECT_EQ(reporter_.messages, c.messages);
  }
}

TEST_F(SystemMessageTable, EncodesColoursAndShortStrings) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  // The colour field is read as hex digits into 32 bits. Short strings are cut at '{' and '}' and
  // mapped through windows-1252, the fixture's code page.
  const Case cases[] = {
      {"uppercase digits", line(u"none", u"FFA9E89C", u""), record(0, 0xFFA9E89Cu, {0})},
      {"lowercase letters are not digits", line(u"none", u"000000ff", u""), record(0, 47 * 16 + 47, {0})},
      {"nine digits keep the last eight", line(u"none", u"123456789", u""), record(0, 0x23456789u, {0})},
      {"short colour", line(u"none", u"1F", u""), record(0, 0x1F, {0})},
      {"sound of three characters", line(u"none", u"0", u"abc"), record(0, 0, {4, 'a', 'b', 'c', 0})},
      {"sound cut at a brace", line(u"none", u"0", u"ab{c}", u"x}y"), record(0, 0, shortString("ab"), shortString("x"))},
      {"unmappable characters", line(u"none", u"0", u"\u4E2D\U0001F600", u"\u00E9"), record(0, 0, shortString("##"), shortString("\xE9"))},
      {"254 bytes", line(u"none", u"0", std::u16string(254, u's')), record(0, 0, shortString(std::string(254, 's')))},
      {"message keeps ; and braces",
       u"msg_begin\tid=1\tgroup=[none]\tcolor=[0]\tsound=[]\tmsg=[Hit; try {again}]\tc3_attr1=[]\tmsg_end",
       DatBuilder().i32(1).i32(1).datString("Hit; try {again}").i32(0).i32(0).u8(0).u8(0).bytes()},
      {"no end marker", line(u"none", u"0", u"s", u"a").substr(0, line(u"none", u"0", u"s", u"a").size() - 8),
       record(0, 0, shortString("s"), shortString("a"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

TEST_F(SystemMessageTable, TextsTheFormatCannotHoldEndTheRunAndKeepTheTarget) {
  struct Case {
    const char* name;
    std::u16string line;
    std::string error;
  };
  // 255 and 300 bytes each pass the 254-byte limit. In the last case the fifth field is a bare []
  // with no name=, which is reported as too few values.
  const Case cases[] = {
      {"sound of 255 bytes", line(u"none", u"0", std::u16string(255, u's')),
       "systemmsg-e.txt line 2, tab field 5: a text of 255 bytes in the code page is longer than a short string holds "
       "(254 bytes)"},
      {"c3_attr1 of 300 bytes", line(u"none", u"0", u"", std::u16string(300, u'a')),
       "systemmsg-e.txt line 2, tab field 7: a text of 300 bytes in the code page is longer than a short string holds "
       "(254 bytes)"},
      {"six tab fields", u"msg_begin\tid=1\tgroup=[none]\tcolor=[0]\tsound=[]\tmsg=[m]",
       "systemmsg-e.txt line 2: tab field 7 is missing (the line has 6 tab fields, 7 are needed)"},
      {"an empty sound field", u"msg_begin\tid=1\tgroup=[none]\tcolor=[0]\t[]\tmsg=[m]\tc3_attr1=[]",
       "systemmsg-e.txt line 2: tab field 5 has too few values"},
  };
  // An empty table file is the target; after each failed run it must read back unchanged.
  const Bytes old = tableFile(0, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reporter_ = {};
    writeFile(path(table.datName()), old);
    writeFile(path(table.txtName()), utf16File(line(u"none", u"0", u"") + u"\r\n" + c.line + u"\r\n"));
    EXPECT_EQ(encode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(readFile(path(table.datName())), old);
  }
}

TEST_F(SystemMessageTable, TruncatedRecordsAreFormatErrors) {
  struct Case {
    const char* name;
    Bytes record;
  };
  const Case cases[] = {
      {"colour cut short", DatBuilder().i32(1).i32(1).datString("m").i32(0).u8(0xFF).bytes()},
      {"sound longer than the data", DatBuilder().i32(1).i32(1).datString("m").i32(0).i32(0).u8(200).ascii("abc").bytes()},
      {"no c3_attr1", record(0, 0, shortString("s"), {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reporter_ = {};
    writeFile(path(table.datName()), tableFile(1, DatBuilder().raw(c.record)));
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    // Decoding ends with this single message and creates no text file.
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"systemmsg-e.dat file format error"});
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

}  // namespace
}  // namespace datcodec::test
