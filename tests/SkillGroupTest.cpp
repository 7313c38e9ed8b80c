/*
 * Tests the skill group table in both directions. The fixture's record() and line() build the
 * binary form and the text form of the same record, so cases differ only in hit time, the byte
 * list and the two strings. Decoding writes signed bytes, six-decimal floats with ties away from
 * zero, and "none" for empty strings. Encoding reads the tab fields by position and ignores the
 * keys. Bad counts end a decode, and missing fields end an encode.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

class SkillGroupTable : public TableTest {
 protected:
  const TableSpec table = skillGroupTable();

  // One record: the numbers 1..6 for skill_id..cast_style, then the given parts.
  static DatBuilder record(float hitTime, const DatBuilder& list, const std::u16string& c3Attr2,
                           const std::u16string& icon) {
    DatBuilder b;
    // The binary order differs from the text order. It runs: the ints for skill_id, skill_level,
    // operate_type, mp_consume, cast_range and cast_style, then hit_time, then is_magic (7), the
    // counted byte list, c3_attr2, icon, and finally c3_attr3 (8). Animation is not stored.
    b.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).f32(hitTime).i32(7).raw(list.bytes()).sized(c3Attr2).sized(icon).i32(8);
    return b;
  }
  static std::u16string line(const std::u16string& hitTime, const std::u16string& list, const std::u16string& c3Attr2,
                             const std::u16string& icon) {
    return u"skill_begin\tskill_id = 1\tskill_level = 2\ticon = [" + icon +
           u"]\toperate_type = 3\tis_magic = 7\tmp_consume = 4\tcast_range = 5\thit_time = " + hitTime +
           u"\tanimation = []\tcast_style = 6\tc3_attr1 = {" + list + u"}\tc3_attr2 = [" + c3Attr2 +
           u"]\tc3_attr3 = 8\tskill_end\r\n";
  }
};

TEST_F(SkillGroupTable, DecodesItsLine) {
  struct Case {
    const char* name;
    DatBuilder dat;
    std::u16string text;
  };
  // A stored byte of 200 prints as -56. 0.0078125 is exactly halfway at six decimals and prints as
  // 0.007813, and its negative as -0.007813. Empty strings print as "none".
  const Case cases[] = {
      {"bytes are signed", record(1.08f, DatBuilder().i32(3).u8(1).u8(200).u8(127), u"x", u"icon.a"),
       line(u"1.080000", u"1;-56;127", u"x", u"icon.a")},
      {"empty list, empty strings", record(0.0f, DatBuilder().i32(0), u"", u""),
       line(u"0.000000", u"", u"none", u"none")},
      {"more than ten bytes",
       record(-2.5f, DatBuilder().i32(12).raw(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255}), u"a b", u"c"),
       line(u"-2.500000", u"0;1;2;3;4;5;6;7;8;9;10;-1", u"a b", u"c")},
      {"exact tie rounds away from zero", record(0.0078125f, DatBuilder().i32(1).u8(128), u"p", u"q"),
       line(u"0.007813", u"-128", u"p", u"q")},
      {"negative tie", record(-0.0078125f, DatBuilder().i32(0), u"p", u"q"), line(u"-0.007813", u"", u"p", u"q")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeBytes(table, tableFile(1, c.dat)), c.text);
  }
}

TEST_F(SkillGroupTable, RoundTripOfSeveralRecords) {
  const DatBuilder records = DatBuilder()
                                 .raw(record(1.5f, DatBuilder().i32(2).u8(0xC8).u8(3), u"attr", u"icon.x").bytes())
                                 .raw(record(0.25f, DatBuilder().i32(0), u"b c", u"icon.y").bytes());
  const Bytes dat = tableFile(2, records);
  EXPECT_EQ(encodeText(table, decodeBytes(table, dat)), dat);
}

TEST_F(SkillGroupTable, EncodesFieldsByPosition) {
  struct Case {
    const char* name;
    std::u16string line;
    DatBuilder record;
  };
  const std::u16string tail = u"\tc3_attr2 = [s]\tc3_attr3 = 8\tskill_end";
  // Builds the first eleven tab fields with the key fields set by the case. tail then adds
  // c3_attr2, c3_attr3 and the end marker.
  auto fields = [](const std::u16string& firstTwo, const std::u16string& icon, const std::u16string& hit,
                   const std::u16string& list) {
    return u"skill_begin\t" + firstTwo + u"\t" + icon + u"\toperate_type = 3\tis_magic = 7\tmp_consume = 4" +
           u"\tcast_range = 5\t" + hit + u"\tanimation = []\tcast_style = 6\t" + list;
  };
  auto rec = [](int32_t id, int32_t level, float hit, const Bytes& list, const std::u16string& icon) {
    DatBuilder b;
    b.i32(id).i32(level).i32(3).i32(4).i32(5).i32(6).f32(hit).i32(7).raw(list).sized(u"s").sized(icon).i32(8);
    return b;
  };
  // A byte list of count 1 followed by the single byte 1.
  const Bytes one{1, 0, 0, 0, 1};
  // The "blanks, empty and non-numeric entries" case has four pieces, "1", " 2", "" and "x", which
  // give three bytes: 1, 2 and 0.
  const Case cases[] = {
      {"blanks around = in any form",
       fields(u"skill_id=5\tskill_level =9", u"icon =[i]", u"hit_time = 1.5", u"c3_attr1 = {1}") + tail,
       rec(5, 9, 1.5f, one, u"i")},
      {"a blank after a lone = is the value",
       fields(u"skill_id = 1\tskill_level = 2", u"icon= [i]", u"hit_time = 0", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 0, one, u" ")},
      {"the key may be anything", fields(u"whatever = 5\tx=2", u"y = [i]", u"z = 1", u"w = {1}") + tail,
       rec(5, 2, 1.0f, one, u"i")},
      {"200 is stored as its low byte, -56 too",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 0", u"c3_attr1 = {200;-56}") + tail,
       rec(1, 2, 0, Bytes{2, 0, 0, 0, 0xC8, 0xC8}, u"i")},
      {"blanks, empty and non-numeric entries",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 0", u"c3_attr1 = {1; 2;;x}") + tail,
       rec(1, 2, 0, Bytes{3, 0, 0, 0, 1, 2, 0}, u"i")},
      {"no entries", fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 0", u"c3_attr1 = {}") + tail,
       rec(1, 2, 0, Bytes{0, 0, 0, 0}, u"i")},
      {"eleven entries",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 0",
              u"c3_attr1 = {1;2;3;4;5;6;7;8;9;10;11}") + tail,
       rec(1, 2, 0, Bytes{11, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, u"i")},
      {"none and the empty value store nothing",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [none]", u"hit_time = 0", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 0, one, u"")},
      {"empty icon", fields(u"skill_id = 1\tskill_level = 2", u"icon = []", u"hit_time = 0", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 0, one, u"")},
      {"a = inside a value cuts it",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [a = b]", u"hit_time = 0", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 0, one, u"a")},
      {"blanks inside a string stay",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [ a  b ]", u"hit_time = 0", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 0, one, u" a  b ")},
      {"no end marker",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 0", u"c3_attr1 = {1}") +
           u"\tc3_attr2 = [s]\tc3_attr3 = 8",
       rec(1, 2, 0, one, u"i")},
      {"hit_time beyond six decimals is read as written",
       fields(u"skill_id = 1\tskill_level = 2", u"icon = [i]", u"hit_time = 1.2345678", u"c3_attr1 = {1}") + tail,
       rec(1, 2, 1.2345678f, one, u"i")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, c.line + u"\r\n"), tableFile(1, c.record));
  }
}

// A stored "none" decodes the same as an empty string and encodes back as empty. For this record,
// a round trip does not give back the same bytes.
TEST_F(SkillGroupTable, StoredNoneComesBackEmpty) {
  const Bytes dat = tableFile(1, record(1.0f, DatBuilder().i32(0), u"none", u"none"));
  const std::u16string text = decodeBytes(table, dat);
  EXPECT_EQ(text, line(u"1.000000", u"", u"none", u"none"));
  EXPECT_EQ(encodeText(table, text), tableFile(1, record(1.0f, DatBuilder().i32(0), u"", u"")));
}

TEST_F(SkillGroupTable, BadCountsEndTheDecode) {
  // The cases are a count of -1; a count of 0x7FFFFFFF with one byte; a count of 2 whose second
  // byte would come from the trailer; and a count whose entries, five characters each as "-128;",
  // could not fit on any text line.
  const DatBuilder cases[] = {
      record(1.0f, DatBuilder().i32(-1), u"a", u"b"),
      record(1.0f, DatBuilder().i32(0x7FFFFFFF).u8(1), u"a", u"b"),
      record(1.0f, DatBuilder().i32(2).u8(1), u"", u""),  // runs into the trailer
      // Entries ("-128;" each) whose text no line of a text file could hold.
      record(1.0f, DatBuilder().i32(kLongestText / 5 + 1).raw(Bytes(kLongestText / 5 + 1, 0x80)), u"a", u"b"),
  };
  for (const DatBuilder& c : cases) {
    writeFile(path(table.datName()), tableFile(1, c));
    reporter_ = {};
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"skillgrp.dat file format error"});
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

TEST_F(SkillGroupTable, MissingFieldsEndTheEncode) {
  struct Case {
    std::u16string line;
    std::string error;
  };
  const std::u16string head =
      u"skill_begin\tskill_id = 1\tskill_level = 2\ticon = [i]\toperate_type = 3\tis_magic = 7\tmp_consume = 4"
      u"\tcast_range = 5\thit_time = 1\tanimation = []\tcast_style = 6\t";
  // A field with nothing on either side of its '=', or a field of bare brackets, has too few
  // values. "c3_attr1 = {}" with a key is just an empty list.
  const Case cases[] = {
      {head + u"c3_attr1 = {1}\tc3_attr2 = [s]", "skillgrp.txt line 1: tab field 14 is missing (the line has 13 tab "
                                                 "fields, 14 are needed)"},
      {head + u"={}\tc3_attr2 = [s]\tc3_attr3 = 8", "skillgrp.txt line 1: tab field 12 has too few values"},
      {head + u"c3_attr1 = {}\t[]\tc3_attr3 = 8", "skillgrp.txt line 1: tab field 13 has too few values"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeErrors(table, c.line + u"\r\n"), std::vector<std::string>{c.error});
    EXPECT_FALSE(exists(path(table.datName())));
  }
}

}  // namespace
}  // namespace datcodec::test
