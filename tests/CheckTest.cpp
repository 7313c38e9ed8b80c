/*
 * Checks that checkTable decodes a table, encodes the text again and compares the result with the
 * original bytes. It reports either identity or the first differing record with its byte offset
 * and the cause. check() writes the given bytes as servername-e.dat in the test folder before
 * running the check. record() builds one record: an id, a number the text does not carry, a narrow
 * string and an end byte.
 */
#include "core/TableCheck.h"

#include "TestSupport.h"

namespace datcodec::test {
namespace {

class Check : public TableTest {
 protected:
  CheckResult check(const Bytes& dat) {
    writeFile(path("servername-e.dat"), dat);
    return checkTable(serverNameTable(), folder_, reporter_, *codePage_);
  }
  static DatBuilder record(int32_t id, int32_t fixed, const std::string& name, uint8_t end) {
    return std::move(DatBuilder().i32(id).i32(fixed).datString(name).u8(end));
  }
};

TEST_F(Check, ReportsIdenticalTablesAndChangesNothing) {
  const Bytes dat = tableFile(2, DatBuilder().raw(record(1, 1, "a", 0).bytes()).raw(record(2, 1, "b", 0).bytes()));
  const CheckResult r = check(dat);
  EXPECT_TRUE(r.ranToEnd);
  EXPECT_TRUE(r.identical);
  EXPECT_EQ(r.report, "servername-e.dat: identical after decoding and encoding again");
  // The check writes no text file and leaves the .dat as it was.
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"servername-e.dat"});
  EXPECT_EQ(readFile(path("servername-e.dat")), dat);
}

// Offsets count from the start of the file, the count included. The cause names either the field
// that differs, the constants written back in place of values the text lacks, or the code page's
// replacement of a character.
TEST_F(Check, NamesTheFirstDifferingRecordAndItsCause) {
  struct Case {
    const char* name;
    Bytes dat;
    std::string report;
  };
  const Case cases[] = {
      {"a field the text does not carry",
       tableFile(2, DatBuilder().raw(record(1, 1, "a", 0).bytes()).raw(record(2, 7, "b", 0).bytes())),
       "servername-e.dat: differs at record 2 (byte offset 20, 4 bytes into the record)\n"
       "  a field the text does not carry: the fixed value (1) and the end byte (0) (written back as constants)"},
      {"a character the code page lacks",
       tableFile(1, DatBuilder().i32(1).i32(1).wideDatString(u"Zo\u4E2D").u8(0)),
       "servername-e.dat: differs at record 1 (byte offset 12, 8 bytes into the record)\n"
       "  field name: \"name=[Zo\u4E2D]\" comes back as \"name=[Zo#]\""},
      {"a negative count", tableFile(-1, {}), "servername-e.dat: differs in the record count (byte offset 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult r = check(c.dat);
    EXPECT_TRUE(r.ranToEnd);
    EXPECT_FALSE(r.identical);
    EXPECT_EQ(r.report, c.report);
  }
}

// Bytes that cannot be decoded stop the check before any encode, so ranToEnd is false and only the
// decoder's format error is reported.
TEST_F(Check, ATableThatDoesNotDecodeEndsTheCheck) {
  const CheckResult r = check(Bytes{1, 2, 3});
  EXPECT_FALSE(r.ranToEnd);
  EXPECT_EQ(reporter_.messages, std::vector<std::string>{"servername-e.dat file format error"});
}

}  // namespace
}  // namespace datcodec::test
