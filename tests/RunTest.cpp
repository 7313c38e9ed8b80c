// The shared decode and encode runs, seen through the server name table.
#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Fixture for the run-level tests. Every case works on the server name table through the TableTest
// helpers, and it checks what the run reports through reporter_ as well as the files it leaves
// behind.
class Runs : public TableTest {
 protected:
  const TableSpec table = serverNameTable();
  // Builds one server name record: the id, the fixed 1, the name as a dat string, then a 0 byte.
  // The values 1 and 0 are the ones that decode accepts without a "not 1" or "some not 0" message.
  Bytes record(int32_t id, const std::string& name) {
    return DatBuilder().i32(id).i32(1).datString(name).u8(0).bytes();
  }
};

// tableFile(0, {}) is a 4-byte count followed by the 13-byte trailer, which makes 17 bytes. Even
// with no records, progress is reported once, at 0.
TEST_F(Runs, SeventeenByteFileDecodesToAnEmptyTextFile) {
  EXPECT_EQ(decodeBytes(table, tableFile(0, {})), u"");
  EXPECT_EQ(readFile(path("servername-e.txt")).size(), 0u);
  EXPECT_EQ(reporter_.statuses, (std::vector<std::string>{"Decoding...", "Completed"}));
  EXPECT_EQ(reporter_.progress, std::vector<int>{0});
  EXPECT_TRUE(reporter_.messages.empty());
}

// A negative count decodes to empty text, as a count of zero would, rather than to a format error.
TEST_F(Runs, NegativeCountWritesNoLine) {
  EXPECT_EQ(decodeBytes(table, tableFile(-5, {})), u"");
}

// Each case must end without a text file. fileCount checks that the folder then holds only the dat
// file that was written, or nothing when none was.
TEST_F(Runs, DecodeFailuresCreateNoTextFile) {
  struct Case {
    const char* name;
    Bytes dat;
    bool datPresent;
    std::string message;
  };
  const Bytes trailerOnly = DatBuilder().trailer().bytes();
  Bytes badTrailer = tableFile(0, {});
  // The trailer of the 17-byte empty table starts at byte 4, so byte 10 lies inside it and only
  // the trailer check can reject this file.
  badTrailer[10] = 'x';
  Bytes badLastByte = tableFile(0, {});
  // The trailer's last byte must be zero; any other value is a format error.
  badLastByte.back() = '!';
  const Case cases[] = {
      {"missing file", {}, false, "Cannot open servername-e.dat file"},
      {"wrong trailer", badTrailer, true, "servername-e.dat file format error"},
      {"trailer without its final zero byte", badLastByte, true, "servername-e.dat file format error"},
      {"13 bytes, trailer only", trailerOnly, true, "servername-e.dat file format error"},
      {"shorter than 12 bytes", Bytes{'S', 'a', 'f', 'e'}, true, "servername-e.dat file format error"},
      {"empty file", Bytes{}, true, "servername-e.dat file format error"},
      {"record runs into the trailer", tableFile(2, DatBuilder().raw(record(1, "a"))), true,
       "servername-e.dat file format error"},
      {"hostile count", tableFile(0x7FFFFFFF, DatBuilder().raw(record(1, "a"))), true,
       "servername-e.dat file format error"},
  };
  // Each case removes the dat file and resets reporter_. Otherwise the missing-file case would
  // find the previous case's dat, and messages would pile up across cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeFile(path("servername-e.dat"));
    if (c.datPresent) writeFile(path("servername-e.dat"), c.dat);
    reporter_ = {};
    EXPECT_EQ(decode(table), RunOutcome::Ended);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(exists(path("servername-e.txt")));
    EXPECT_EQ(fileCount(), c.datPresent ? 1u : 0u);
  }
}

// A count of 3 with only one record fails partway through. The existing servername-e.txt must keep
// its eight bytes, so a failed decode never truncates or replaces it.
TEST_F(Runs, AFailedDecodeKeepsTheOldTextFile) {
  writeFile(path("servername-e.txt"), std::string("precious"));
  writeFile(path("servername-e.dat"), tableFile(3, DatBuilder().raw(record(1, "a"))));
  EXPECT_EQ(decode(table), RunOutcome::Ended);
  EXPECT_EQ(readFile(path("servername-e.txt")), (Bytes{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

// Progress is reported before each record as a percentage of the count. With 4 records it reads 0,
// 25, 50 and 75, followed by a closing 0.
TEST_F(Runs, DecodeReportsProgressPerRecordAndEndsAtZero) {
  DatBuilder records;
  for (int i = 0; i < 4; ++i) records.raw(record(i, "n"));
  decodeBytes(table, tableFile(4, records));
  EXPECT_EQ(reporter_.progress, (std::vector<int>{0, 25, 50, 75, 0}));
}

// Comment lines and lines under ten characters make no record. "123456789" has nine characters, so
// the result is the empty table.
TEST_F(Runs, EncodeSkipsCommentsAndShortLines) {
  const Bytes dat = encodeText(table, u"// a comment line that is long\r\n\r\nshort\r\n123456789\r\n");
  EXPECT_EQ(dat, tableFile(0, {}));
  EXPECT_EQ(reporter_.statuses, (std::vector<std::string>{"Restoring...", "Completed"}));
}

// Neither line has digits or brackets in its fields, so the one record that is written has id 0
// and an empty name.
TEST_F(Runs, TheLineFilterTakesTenCharactersAndSkipsNine) {
  // Both lines have the five tab fields a record needs; only the longer one is a record.
  EXPECT_EQ(encodeText(table, u"b\ti\tn\td\te\r\nb\ti\tn\td\tee\r\n"), tableFile(1, DatBuilder().raw(record(0, ""))));
}

TEST_F(Runs, EncodeReportsProgressByPositionAndEndsAtZero) {
  // A 2-byte mark and three lines of 114 bytes: the positions before each line is read are 0,
  // 116 and 230 of 344 bytes.
  const std::u16string line = u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n";
  // The line is 57 characters, which is 114 bytes in UTF-16.
  encodeText(table, line + line + line);
  // 116 of 344 is 33.7% and 230 of 344 is 66.9%, reported as 33 and 66: the percentage is cut, not
  // rounded.
  EXPECT_EQ(reporter_.progress, (std::vector<int>{0, 33, 66, 0}));
}

TEST_F(Runs, ATableFarLargerThanTheOutputBufferComesBackWhole) {
  // Over half a megabyte: the count is written into the start of the file long
  // after those bytes left the output buffer.
  const int32_t count = 8000;  // 40 1F 00 00, four different bytes
  DatBuilder records;
  for (int32_t i = 0; i < count; ++i) records.raw(record(i, std::string(60, static_cast<char>('a' + i % 26))));
  const Bytes dat = tableFile(count, records);
  // Checks the premise, so that a smaller record() cannot let the test pass without the file
  // outgrowing the buffer.
  ASSERT_GT(dat.size(), 512u * 1024);
  EXPECT_EQ(encodeText(table, decodeBytes(table, dat)), dat);
}

// Without a byte order mark, the text is read as eight-bit code page text: the single byte 0xE9
// reaches the dat string unchanged.
TEST_F(Runs, EncodeReadsEightBitTextWithoutAMark) {
  writeFile(path("servername-e.txt"), std::string("server_name_begin\tid=1\tname=[caf\xE9]\tdesc=[]\tserver_name_end\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  EXPECT_EQ(readFile(path("servername-e.dat")), tableFile(1, DatBuilder().raw(record(1, "caf\xE9"))));
}

// Both lines hold UTF-8 sequences and there is no mark. The warning must still appear only once
// for the file, and every byte, C3 and A9 alike, is stored as it stands.
TEST_F(Runs, EncodeWarnsOnceOfUtf8WithoutAMarkAndStillReadsEightBits) {
  writeFile(path("servername-e.txt"),
            std::string("server_name_begin\tid=1\tname=[caf\xC3\xA9]\tdesc=[]\tx\r\n"
                        "server_name_begin\tid=2\tname=[\xC3\xA9t\xC3\xA9]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  ASSERT_EQ(reporter_.warnings.size(), 1u);
  EXPECT_TRUE(reporter_.warnings[0].starts_with("servername-e.txt: it has no byte order mark")) << reporter_.warnings[0];
  EXPECT_NE(reporter_.warnings[0].find("save it as UTF-16"), std::string::npos);
  EXPECT_EQ(readFile(path("servername-e.dat")),
            tableFile(2, DatBuilder().raw(record(1, "caf\xC3\xA9")).raw(record(2, "\xC3\xA9t\xC3\xA9"))));
  // Nor for text in 8 bits or with a mark.
  reporter_ = {};
  writeFile(path("servername-e.txt"), std::string("server_name_begin\tid=1\tname=[caf\xE9]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[caf\u00E9]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  EXPECT_TRUE(reporter_.warnings.empty());
}

// Per-record messages carry the record (decode) or the line (encode) they are
// about, counted from 1; the text stays as it is.
TEST_F(Runs, PerRecordMessagesCarryTheirPlace) {
  // The second record holds 5 where 1 belongs. Decode still completes; the message stays "not 1",
  // and the place is given apart from it, counted from 1.
  writeFile(path("servername-e.dat"),
            tableFile(3, DatBuilder().raw(record(1, "a")).i32(2).i32(5).datString("b").u8(0).raw(record(3, "c"))));
  EXPECT_EQ(decode(table), RunOutcome::Completed);
  EXPECT_EQ(reporter_.messages, std::vector<std::string>{"not 1"});
  EXPECT_EQ(reporter_.places, std::vector<std::string>{"servername-e.dat record 2"});

  reporter_ = {};
  const TableSpec& messages = *findTable(13);
  writeFile(path("systemmsg-e.txt"),
            utf16File(u"// a comment\r\n\r\n"
                      u"msg_begin\tid=1\tgroup=[nosuch]\tcolor=[FFFFFFFF]\tsound=[]\tmsg=[m]\tc3_attr1=[]\tmsg_end\r\n"));
  EXPECT_EQ(encodeTable(messages, folder_, reporter_, *codePage_), RunOutcome::Completed);
  ASSERT_EQ(reporter_.messages.size(), 1u);
  EXPECT_TRUE(reporter_.messages[0].starts_with("Unknown type!")) << reporter_.messages[0];
  EXPECT_EQ(reporter_.places, std::vector<std::string>{"systemmsg-e.txt line 3"});
}

TEST_F(Runs, AMissingFieldEndsTheEncodeAndKeepsTheOldDat) {
  const Bytes old = tableFile(0, {});
  writeFile(path("servername-e.dat"), old);
  writeFile(path("servername-e.txt"),
            utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n"
                      u"// comment\r\n"
                      u"server_name_begin\tid=2\tname=[b]\tserver_name_end\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{"servername-e.txt line 3: tab field 5 is missing (the line has "
                                                       "4 tab fields, 5 are needed)"});
  EXPECT_EQ(readFile(path("servername-e.dat")), old);
  EXPECT_EQ(reporter_.statuses, std::vector<std::string>{"Restoring..."});
}

// Nothing is written into the folder, so the text file cannot be opened and no dat file may be
// created.
TEST_F(Runs, EncodeFailuresToOpen) {
  EXPECT_EQ(encode(table), RunOutcome::Ended);
  EXPECT_EQ(reporter_.messages, std::vector<std::string>{"Cannot open servername-e.txt file"});
  EXPECT_FALSE(exists(path("servername-e.dat")));
}

TEST_F(Runs, ATextTooLongForTheTableEndsTheEncodeNamingLineAndField) {
  const std::u16string name(20000, u'a');
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[" + name + u"]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Ended);
  ASSERT_EQ(reporter_.errors.size(), 1u);
  EXPECT_EQ(reporter_.errors[0].rfind("servername-e.txt line 1, tab field 3: ", 0), 0u) << reporter_.errors[0];
  EXPECT_FALSE(exists(path("servername-e.dat")));
}

// A line or a joined record longer than any that decoding the table writes ends
// the encode naming the line; the longest that decoding writes comes back whole.
TEST_F(Runs, ALineLongerThanTheTableCanWriteEndsTheEncodeNamingIt) {
  // A name one byte under kMaxDatStringPayload decodes to the longest line this table can write.
  // That line must encode back byte for byte.
  const std::string longestName(kMaxDatStringPayload - 1, 'n');
  const std::u16string text = decodeBytes(table, tableFile(1, DatBuilder().raw(record(1, longestName))));
  EXPECT_EQ(encodeText(table, text), tableFile(1, DatBuilder().raw(record(1, longestName))));

  const size_t longest = kLongestDatStringText + kLineFrame;
  EXPECT_EQ(encodeErrors(table, text + std::u16string(longest + 1, u'x') + u"\r\n" + text),
            std::vector<std::string>{"servername-e.txt line 2: the line is longer than any line of this table can be (" +
                                     std::to_string(longest) + " characters)"});

  // A quest record without its end marker gathers the lines after it until it is too long.
  const TableSpec quests = questNameTable();
  // A quest record holds four strings, so its limit is four string texts plus the line frame.
  const size_t questLongest = 4 * kLongestDatStringText + kLineFrame;
  const std::u16string first = u"quest_begin\tid=1\tname=[";
  std::u16string lines = first + u"\r\n";
  for (int i = 0; i < 100; ++i) lines += std::u16string(1000, u'q') + u"\r\n";
  const size_t tooLongAt = 2 + (questLongest - first.size()) / 1000;
  EXPECT_EQ(encodeErrors(quests, lines),
            std::vector<std::string>{"questname-e.txt line " + std::to_string(tooLongAt) +
                                     ": the record joined up to this line is longer than any record of this table can be (" +
                                     std::to_string(questLongest) + " characters)"});
}

// Bytes that a multi-byte code page does not define are named once a run, at
// the first record that holds them; the run goes on.
TEST_F(Runs, InvalidBytesOfAMultiByteCodePageAreReportedOncePerRun) {
  codePage_ = CodePage::open("windows-932");
  ASSERT_TRUE(codePage_);
  const Bytes dat = tableFile(3, DatBuilder().raw(record(1, "a")).raw(record(2, "b\x82")).raw(record(3, "\xFF")));
  // Records 2 and 3 both hold bytes the code page rejects, yet only record 2 is named. The decode
  // runs twice to show that the once-per-run note appears again in a new run.
  for (int run = 0; run < 2; ++run) {
    reporter_ = {};
    decodeBytes(table, dat);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{"bytes that are not valid in windows-932 became "
                                                           "replacement characters (later records are not named)"});
    EXPECT_EQ(reporter_.places, std::vector<std::string>{"servername-e.dat record 2"});
    EXPECT_EQ(reporter_.statuses.back(), "Completed");
  }
}

// The folder in memory, except that writing `failing` fails as a full disk would,
// at its first write or when it is put in place.
class FailingFolder final : public Folder {
 public:
  // Forwards every call to the MemoryFolder and wraps only the output whose name equals failing.
  // atCommit chooses whether that output fails at its first append or only at commit.
  FailingFolder(MemoryFolder& folder, std::string failing, bool atCommit)
      : folder_(folder), failing_(std::move(failing)), atCommit_(atCommit) {}
  std::unique_ptr<InputFile> openInput(std::string_view name) override { return folder_.openInput(name); }
  std::vector<std::string> fileNames() override { return folder_.fileNames(); }
  std::unique_ptr<OutputFile> createOutput(std::string_view name) override {
    auto out = folder_.createOutput(name);
    if (name != failing_) return out;
    return std::make_unique<Failing>(std::move(out), failing_, atCommit_);
  }

 private:
  // When atCommit is false, the first append throws and nothing is written. When it is true,
  // appends and writeAt go through, and commit throws every time.
  struct Failing final : OutputFile {
    Failing(std::unique_ptr<OutputFile> out, std::string name, bool atCommit)
        : out_(std::move(out)), name_(std::move(name)), atCommit_(atCommit) {}
    void append(const void* data, size_t n) override {
      if (!atCommit_) throw IoError("cannot write " + name_ + ": No space left on device");
      out_->append(data, n);
    }
    void writeAt(uint64_t offset, const void* data, size_t n) override { out_->writeAt(offset, data, n); }
    void commit() override { throw IoError("cannot replace " + name_ + ": Permission denied"); }
    std::unique_ptr<OutputFile> out_;
    std::string name_;
    bool atCommit_;
  };
  MemoryFolder& folder_;
  std::string failing_;
  bool atCommit_;
};

// Covers both failure points for both directions. Each run must end with the IoError text exactly
// as thrown and report no "Completed". Both files must keep their old bytes, so a failed target is
// never put in place.
TEST_F(Runs, AFailedWriteEndsTheRunWithThePlatformsTextAndKeepsTheTarget) {
  const Bytes oldDat = tableFile(1, DatBuilder().raw(record(1, "b")));
  const Bytes oldTxt = utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tx\r\n");
  for (const bool atCommit : {false, true}) {
    for (const bool decoding : {true, false}) {
      SCOPED_TRACE(std::string(decoding ? "decode" : "encode") + (atCommit ? ", at commit" : ", at the first write"));
      writeFile(path("servername-e.dat"), oldDat);
      writeFile(path("servername-e.txt"), oldTxt);
      const std::string target = decoding ? "servername-e.txt" : "servername-e.dat";
      FailingFolder folder(folder_, target, atCommit);
      reporter_ = {};
      const RunOutcome outcome = decoding ? decodeTable(table, folder, reporter_, *codePage_)
                                          : encodeTable(table, folder, reporter_, *codePage_);
      EXPECT_EQ(outcome, RunOutcome::Ended);
      EXPECT_EQ(reporter_.errors, std::vector<std::string>{atCommit ? "cannot replace " + target + ": Permission denied"
                                                                     : "cannot write " + target + ": No space left on device"});
      EXPECT_EQ(std::count(reporter_.statuses.begin(), reporter_.statuses.end(), "Completed"), 0);
      EXPECT_EQ(readFile(path("servername-e.dat")), oldDat);
      EXPECT_EQ(readFile(path("servername-e.txt")), oldTxt);
    }
  }
}

// A second encode over an existing dat file gives the same bytes, so the new output never builds
// on the old file.
TEST_F(Runs, RunningTwiceRewritesFromScratch) {
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  const Bytes first = readFile(path("servername-e.dat"));
  EXPECT_EQ(encode(table), RunOutcome::Completed);
  EXPECT_EQ(readFile(path("servername-e.dat")), first);
}

}  // namespace
}  // namespace datcodec::test
