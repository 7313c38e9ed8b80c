/*
 * Tests the server name table on its own. Decoding turns each record (an id, a fixed 1, a name and
 * a fixed 0 byte) into a tab-separated line with an empty desc field. Fixed values that differ are
 * reported and written back as 1 and 0. Encoding reads the fields by position.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class ServerNameTable : public TableTest {
 protected:
  const TableSpec table = serverNameTable();
};

TEST_F(ServerNameTable, DecodesItsLine) {
  // The second record has a negative id and a wide dat string, yet it decodes to the same line
  // shape as the narrow one.
  const auto dat = tableFile(2, DatBuilder()
                                    .i32(1).i32(1).datString("Bartz").u8(0)
                                    .i32(-2).i32(1).wideDatString(u"S\u00E9rv").u8(0));
  EXPECT_EQ(decodeBytes(table, dat),
            u"server_name_begin\tid=1\tname=[Bartz]\tdesc=[]\tserver_name_end\r\n"
            u"server_name_begin\tid=-2\tname=[S\u00E9rv]\tdesc=[]\tserver_name_end\r\n");
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(ServerNameTable, FixedValuesAreReportedAndWrittenBack) {
  const auto dat = tableFile(2, DatBuilder().i32(1).i32(7).datString("a").u8(5).i32(2).i32(1).datString("b").u8(0));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(reporter_.messages, (std::vector<std::string>{"not 1", "some not 0"}));
  EXPECT_EQ(encodeText(table, text),
            tableFile(2, DatBuilder().i32(1).i32(1).datString("a").u8(0).i32(2).i32(1).datString("b").u8(0)));
}

// An empty name takes a single 0 byte, so that record is 10 bytes. The name stops at its first
// ']', desc is dropped, and each unmappable character becomes one '#'.
TEST_F(ServerNameTable, EncodesByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  const Case cases[] = {
      {"empty name", u"server_name_begin\tid=3\tname=[]\tdesc=[]\tserver_name_end",
       Bytes{3, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"name cut at a bracket", u"server_name_begin\tid=4\tname=[a]b]\tdesc=[]\tserver_name_end",
       DatBuilder().i32(4).i32(1).datString("a").u8(0).bytes()},
      {"description dropped", u"server_name_begin\tid=5\tname=[x]\tdesc=[anything]\tserver_name_end",
       DatBuilder().i32(5).i32(1).datString("x").u8(0).bytes()},
      {"unmappable characters", u"server_name_begin\tid=6\tname=[\u4E2D\u6587]\tdesc=[]\tserver_name_end",
       DatBuilder().i32(6).i32(1).datString("##").u8(0).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

}  // namespace
}  // namespace datcodec::test
