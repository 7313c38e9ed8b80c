/*
 * Tests the skill name table, whose records hold an id, a level and two dat strings. A round trip
 * keeps blanks, '=' and braces inside the strings, and only characters the code page lacks become
 * '#'. Encoding reads the fields by position, accepts integers with or without blanks or brackets,
 * and stops a string at its first bracket. Missing pieces end an encode, and a cut-short record
 * ends a decode.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class SkillNameTable : public TableTest {
 protected:
  const TableSpec table = skillNameTable();
};

TEST_F(SkillNameTable, RoundTripKeepsBlanksAndEqualsSigns) {
  // The third record is a wide dat string. On encode it comes back narrow: é becomes the single
  // byte 0xE9, and the CJK character becomes '#'.
  const auto dat = tableFile(3, DatBuilder()
                                    .i32(3).i32(1).datString("Power Strike").datString("Hits hard.")
                                    .i32(3).i32(2).datString("  a = b  ").datString("")
                                    .i32(-1).i32(0).wideDatString(u"W\u00E9de \u4E2D").datString("x=1;y={2}"));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text, u"skill_begin\tskill_id = 3\tskill_level = 1\tname = [Power Strike]\tdesc = [Hits hard.]\tskill_end\r\n"
                  u"skill_begin\tskill_id = 3\tskill_level = 2\tname = [  a = b  ]\tdesc = []\tskill_end\r\n"
                  u"skill_begin\tskill_id = -1\tskill_level = 0\tname = [W\u00E9de \u4E2D]\tdesc = [x=1;y={2}]\tskill_end\r\n");
  // Only the character the code page lacks is lost.
  EXPECT_EQ(encodeText(table, text), tableFile(3, DatBuilder()
                                                      .i32(3).i32(1).datString("Power Strike").datString("Hits hard.")
                                                      .i32(3).i32(2).datString("  a = b  ").datString("")
                                                      .i32(-1).i32(0).datString("W\xE9" "de #").datString("x=1;y={2}")));
}

TEST_F(SkillNameTable, EncodesByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    Bytes record;
  };
  // In "name cut at a bracket", "[a[b]" gives "a" and "[c]d]" gives "c". A keyless "[n]" is taken
  // as an empty name, while desc still reads "d".
  const Case cases[] = {
      {"integers without blanks", u"skill_begin\tskill_id=12\tskill_level=3\tname = [n]\tdesc = [d]\tskill_end",
       DatBuilder().i32(12).i32(3).datString("n").datString("d").bytes()},
      {"integers in brackets", u"skill_begin\tskill_id = [12]\tskill_level =  -3\tname = [n]\tdesc = [d]\tskill_end",
       DatBuilder().i32(12).i32(-3).datString("n").datString("d").bytes()},
      {"name cut at a bracket", u"skill_begin\tskill_id = 1\tskill_level = 1\tname = [a[b]\tdesc = [c]d]\tskill_end",
       DatBuilder().i32(1).i32(1).datString("a").datString("c").bytes()},
      {"string without a key", u"skill_begin\tskill_id = 1\tskill_level = 1\t[n]\tdesc=[d]",
       DatBuilder().i32(1).i32(1).datString("").datString("d").bytes()},
      {"no end marker", u"skill_begin\tskill_id = 1\tskill_level = 1\tname = []\tdesc = [ d ]",
       DatBuilder().i32(1).i32(1).datString("").datString(" d ").bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, DatBuilder().raw(c.record)));
  }
}

TEST_F(SkillNameTable, MissingPiecesEndTheRun) {
  struct Case {
    const char* name;
    std::u16string line;
    std::string error;
  };
  const Case cases[] = {
      {"four tab fields", u"skill_begin\tskill_id = 1\tskill_level = 1\tname = [n]",
       "skillname-e.txt line 1: tab field 5 is missing (the line has 4 tab fields, 5 are needed)"},
      {"a string field of brackets only", u"skill_begin\tskill_id = 1\tskill_level = 1\t[]\tdesc = [d]",
       "skillname-e.txt line 1: tab field 4 has too few values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeErrors(table, c.line + u"\r\n"), std::vector<std::string>{c.error});
  }
}

TEST_F(SkillNameTable, TruncatedRecordIsAFormatError) {
  // The count says 2, but the second record stops after its id and level, so its strings are
  // missing.
  writeFile(path(table.datName()), tableFile(2, DatBuilder().i32(1).i32(1).datString("a").datString("b").i32(2).i32(1)));
  EXPECT_EQ(decode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.messages, std::vector<std::string>{"skillname-e.dat file format error"});
}

}  // namespace
}  // namespace datcodec::test
