/*
 * Checks the quest name table codec. The fixture's line() builds a text line where only the two
 * lists and the first mask vary, and record() builds the matching binary record, so encode cases
 * compare encodeText(line) with tableFile(record). The binary holds a leading fixed word, id,
 * level, name, step, description, two count-byte lists, three 32-bit masks, the remaining numbers,
 * target and readable. The text puts description before step and shows each mask as 32 binary
 * digits. Further cases cover list and mask lengths, records spread over lines, texts that do not
 * fit, and truncated records.
 */
#include "TestSupport.h"

namespace datcodec::test {
namespace {

// The text of a zero mask: 32 zero digits.
const std::u16string kZeros32(32, u'0');

class QuestNameTable : public TableTest {
 protected:
  const TableSpec table = questNameTable();

  // A line whose lists and masks are given, all else fixed.
  static std::u16string line(const std::u16string& items, const std::u16string& amounts,
                             const std::u16string& mask1 = kZeros32) {
    // Seventeen tab fields: quest_item is field 7, quest_item_amt is 8, the masks are 9 to 11, and
    // readable is 16.
    return u"quest_begin\tid=1\tlevel=2\tname=[n]\tdesc=[d]\tstep=[s]\tquest_item=" + items + u"\tquest_item_amt=" +
           amounts + u"\tquest_mask1=[" + mask1 + u"]\tquest_mask2=[" + kZeros32 + u"]\tquest_mask3=[" + kZeros32 +
           u"]\tlevel_limit1=3\tlevel_limit2=4\tother_attr=5\ttarget=[t]\treadable=6\tquest_end";
  }
  // Appends a list as stored: one count byte, then each entry as a 32-bit integer.
  static DatBuilder& list(DatBuilder& b, const std::vector<int32_t>& entries) {
    b.u8(static_cast<uint8_t>(entries.size()));
    for (int32_t e : entries) b.i32(e);
    return b;
  }
  // The record of line(): the fixed word 1 written back, binary order name, step, description.
  static Bytes record(const std::vector<int32_t>& items, const std::vector<int32_t>& amounts, uint32_t mask1 = 0) {
    DatBuilder b;
    b.i32(1).i32(1).i32(2).datString("n").datString("s").datString("d");
    list(b, items);
    list(b, amounts);
    // mask1 goes in as its bit pattern and mask2 and mask3 as zero. Then come level_limit1 3,
    // level_limit2 4, other_attr 5, target t and readable 6, matching line().
    return b.i32(static_cast<int32_t>(mask1)).i32(0).i32(0).i32(3).i32(4).i32(5).datString("t").i32(6).bytes();
  }
  // Text body of a list from `from` to `to`; joined(1, 3) is "1;2;3".
  static std::u16string joined(int from, int to) {
    std::u16string s;
    for (int i = from; i <= to; ++i) {
      if (i > from) s += u';';
      s += widen(std::to_string(i));
    }
    return s;
  }
  static std::vector<int32_t> range(int from, int to) {
    std::vector<int32_t> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
};

// The record starts with 7 in the fixed word, which the text does not show. Masks print with the
// most significant bit first: 1 ends in a single 1, INT32_MIN starts with one, and -1 is all ones.
TEST_F(QuestNameTable, DecodesInTextOrderAndRoundTrips) {
  DatBuilder b;
  b.i32(7).i32(101).i32(-20).datString("Lost Ring").datString("Find it.").datString("An old ring.");
  list(b, {57, -1044});
  list(b, {});
  b.i32(1).i32(INT32_MIN).i32(-1).i32(10).i32(-3).i32(0).wideDatString(u"Caf\u00E9 \u4E2D").i32(1);
  const auto text = decodeBytes(table, tableFile(1, b));
  EXPECT_EQ(text, u"quest_begin\tid=101\tlevel=-20\tname=[Lost Ring]\tdesc=[An old ring.]\tstep=[Find it.]"
                  u"\tquest_item={57;-1044}\tquest_item_amt={}\tquest_mask1=[00000000000000000000000000000001]"
                  u"\tquest_mask2=[10000000000000000000000000000000]\tquest_mask3=[11111111111111111111111111111111]"
                  u"\tlevel_limit1=10\tlevel_limit2=-3\tother_attr=0\ttarget=[Caf\u00E9 \u4E2D]\treadable=1\tquest_end\r\n");
  // The fixed word comes back as 1, the wide target narrow with "#" for what the code page lacks.
  DatBuilder back;
  back.i32(1).i32(101).i32(-20).datString("Lost Ring").datString("Find it.").datString("An old ring.");
  list(back, {57, -1044});
  list(back, {});
  back.i32(1).i32(INT32_MIN).i32(-1).i32(10).i32(-3).i32(0).datString("Caf\xE9 #").i32(1);
  EXPECT_EQ(encodeText(table, text), tableFile(1, back));
}

// Lists of up to 255 entries, the most a count byte holds, encode in full. Entries split at any of
// ; = { }, blank entries are dropped, and entries that are not numbers count as 0, so "{1=2}3}"
// gives 1, 2, 3 and "{=7}" gives 7.
TEST_F(QuestNameTable, ListsOfAnyLengthTheCountByteHolds) {
  struct Case {
    const char* name;
    std::u16string items;
    std::u16string amounts;
    std::vector<int32_t> itemValues;
    std::vector<int32_t> amountValues;
  };
  const Case cases[] = {
      {"empty lists", u"{}", u"{}", {}, {}},
      {"two entries, a blank after the semicolon", u"{57; 1044}", u"{1000}", {57, 1044}, {1000}},
      {"entries that are not numbers count as 0", u"{x;2}", u"{=7}", {0, 2}, {7}},
      {"an entry ends at any list delimiter", u"{1=2}3}", u"{4{5}", {1, 2, 3}, {4, 5}},
      {"21 and 30 entries", u"{" + joined(1, 21) + u"}", u"{" + joined(1, 30) + u"}", range(1, 21), range(1, 30)},
      {"255 entries", u"{" + joined(1, 255) + u"}", u"{}", range(1, 255), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, line(c.items, c.amounts) + u"\r\n"),
              tableFile(1, DatBuilder().raw(record(c.itemValues, c.amountValues))));
  }
}

// 255 item entries and 30 negative amounts decode with no entry lost and encode back to the same
// bytes.
TEST_F(QuestNameTable, LongListsDecodeInFull) {
  const Bytes dat = tableFile(1, DatBuilder().raw(record(range(1, 255), range(-30, -1))));
  const auto text = decodeBytes(table, dat);
  EXPECT_EQ(text, line(u"{" + joined(1, 255) + u"}", u"{" + joined(-30, -1) + u"}") + u"\r\n");
  EXPECT_EQ(encodeText(table, text), dat);
}

// The mask text is read from its end: the last character is bit 0, only 1 sets a bit, and a text
// longer than 32 characters keeps its last 32. "101" gives 5, and 111 followed by 31 zeros and a 1
// gives 1.
TEST_F(QuestNameTable, MasksOfAnyLength) {
  struct Case {
    const char* name;
    std::u16string mask;
    uint32_t value;
  };
  const Case cases[] = {
      {"32 characters", u"10000000000000000000000000000011", 0x80000003u},
      {"short: the low bits", u"101", 5},
      {"long: the last 32 characters", u"111" + std::u16string(31, u'0') + u"1", 1},
      {"other characters are 0", u"1a1", 5},
      {"empty", u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeText(table, line(u"{}", u"{}", c.mask) + u"\r\n"), tableFile(1, DatBuilder().raw(record({}, {}, c.value))));
  }
}

TEST_F(QuestNameTable, JoinsRecordsUpToTheEndMarker) {
  const std::u16string one = line(u"{1}", u"{2}");
  // Splits one record at characters 40 and 140 into three lines. The encoder joins lines up to the
  // end marker, so these three lines plus a whole record give two records.
  const std::u16string broken = one.substr(0, 40) + u"\r\n" + one.substr(40, 100) + u"\r\n" + one.substr(140) + u"\r\n";
  struct Case {
    const char* name;
    std::u16string text;
    int32_t count;
  };
  // The comment line has no end marker, and the three lines give one record only. Cutting the last
  // ten characters removes "\tquest_end", and that record is still written.
  const Case cases[] = {
      {"a record over three lines", broken + one + u"\r\n", 2},
      {"a comment swallows the next record", u"// a comment without the marker\r\n" + one + u"\r\n" + one + u"\r\n", 1},
      {"the last record without its end marker", one + u"\r\n" + one.substr(0, one.size() - 10) + u"\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatBuilder records;
    // Every expected record is record({1}, {2}), the binary of `one`.
    for (int i = 0; i < c.count; ++i) records.raw(record({1}, {2}));
    EXPECT_EQ(encodeText(table, c.text), tableFile(c.count, records));
  }
}

TEST_F(QuestNameTable, TextsTheFormatCannotHoldEndTheRunAndKeepTheTarget) {
  struct Case {
    const char* name;
    std::u16string line;
    std::string error;
  };
  // A list field needs its key: replacing the 17 characters of quest_item_amt={} with ={} gives
  // too few values. Cutting before \treadable leaves 15 tab fields while 16 are needed, so
  // quest_end is optional.
  const Case cases[] = {
      {"256 quest items", line(u"{" + joined(1, 256) + u"}", u"{}"),
       "questname-e.txt line 2, tab field 7: a list of 256 entries is longer than its count byte holds (255)"},
      {"300 amounts", line(u"{}", u"{" + joined(1, 300) + u"}"),
       "questname-e.txt line 2, tab field 8: a list of 300 entries is longer than its count byte holds (255)"},
      {"a list field without a key", line(u"{}", u"{}").replace(line(u"{}", u"{}").find(u"quest_item_amt={}"), 17, u"={}"),
       "questname-e.txt line 2: tab field 8 has too few values"},
      {"fifteen tab fields", line(u"{}", u"{}").substr(0, line(u"{}", u"{}").find(u"\treadable")),
       "questname-e.txt line 2: tab field 16 is missing (the line has 15 tab fields, 16 are needed)"},
  };
  // An existing table file with zero records, written before each case and compared after it.
  const Bytes old = tableFile(0, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reporter_ = {};
    writeFile(path(table.datName()), old);
    writeFile(path(table.txtName()), utf16File(line(u"{1}", u"{1}") + u"\r\n" + c.line + u"\r\n"));
    EXPECT_EQ(encode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(readFile(path(table.datName())), old);
  }
}

// The number and string values and the masks are taken, in tab field order,
// before anything is written; the lists are taken apart as they are written. A
// line with several faults ends the run on the first of them in that order.
TEST_F(QuestNameTable, ValuesAreTakenBeforeAnythingIsWritten) {
  // Replaces the first occurrence of each `from` in turn; each `from` must occur in the text.
  const auto with = [](std::u16string text, std::initializer_list<std::pair<std::u16string, std::u16string>> edits) {
    for (const auto& [from, to] : edits) text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::u16string plain = line(u"{}", u"{}");
  struct Case {
    const char* name;
    std::u16string line;
    std::string error;
  };
  // In case one, the mask at field 11 is taken before the list at field 7 is taken apart, so field
  // 11 is reported. In case two, readable at field 16 is taken before the long name is written. In
  // case three, the name at field 4 fails, at 20000 bytes against 16382, before the list at field
  // 8 is reached.
  const Case cases[] = {
      {"a list without a key and a mask without a value",
       with(plain, {{u"quest_item={}", u"={}"}, {u"quest_mask3=[" + kZeros32 + u"]", u"[]"}}),
       "questname-e.txt line 1: tab field 11 has too few values"},
      {"a name too long and readable without a value",
       with(plain, {{u"name=[n]", u"name=[" + std::u16string(20000, u'n') + u"]"}, {u"readable=6", u"="}}),
       "questname-e.txt line 1: tab field 16 has too few values"},
      {"a name too long and a list without a key",
       with(plain, {{u"name=[n]", u"name=[" + std::u16string(20000, u'n') + u"]"}, {u"quest_item_amt={}", u"{}"}}),
       "questname-e.txt line 1, tab field 4: a text of 20000 bytes in the code page is longer than a table string "
       "holds (16382 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeErrors(table, c.line + u"\r\n"), std::vector<std::string>{c.error});
  }
}

// A record cut inside a list, one with a count byte of 200 backed by one entry, and one with
// readable two bytes short must each end the decode with the format message and no text file.
TEST_F(QuestNameTable, TruncatedRecordsAreFormatErrors) {
  const Bytes full = record({1, 2}, {3});
  struct Case {
    const char* name;
    Bytes record;
  };
  const Case cases[] = {
      {"cut inside a list", Bytes(full.begin(), full.begin() + 30)},
      {"count byte beyond the data", DatBuilder().i32(1).i32(1).i32(2).datString("n").datString("s").datString("d").u8(200).i32(1).bytes()},
      {"readable cut short", Bytes(full.begin(), full.end() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reporter_ = {};
    writeFile(path(table.datName()), tableFile(1, DatBuilder().raw(c.record)));
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"questname-e.dat file format error"});
    EXPECT_FALSE(exists(path(table.txtName())));
  }
}

}  // namespace
}  // namespace datcodec::test
