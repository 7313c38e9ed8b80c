// lint: each kind of finding on a small text, and nothing on text that decode wrote.
#include "core/TableLint.h"

#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Runs lint over the text that the test placed in folder_ and returns its findings as strings.
class Lint : public TableTest {
 protected:
  // "LINE,FIELD: TEXT" for each finding.
  std::vector<std::string> lint(const TableSpec& table, LintResult* result = nullptr) {
    std::vector<std::string> found;
    const LintResult r = lintTable(table, folder_, *codePage_, [&](const LintFinding& f) {
      found.push_back(std::to_string(f.line) + "," + std::to_string(f.field) + ": " + f.text);
    });
    // The total in the result must equal the number of findings reported through the callback, so
    // the two cannot drift apart.
    EXPECT_EQ(r.findings, found.size());
    if (result != nullptr) *result = r;
    return found;
  }
};

TEST_F(Lint, FindsWhatWouldEncodeOtherwiseThanMeant) {
  const std::u16string server = u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n";
  struct Case {
    const char* name;
    int kind;
    Bytes text;
    std::vector<std::string> found;  // each the start of a finding
  };
  const Case cases[] = {
      {"a field left out", 3, utf16File(u"server_name_begin\tname=[a]\tdesc=[]\tserver_name_end\r\n"),
       {"1,2: \"name\" where the table has the key \"id\"", "1,5: tab field 5 is missing"}},
      {"a field added", 3, utf16File(u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tmore=[]\tserver_name_end\r\n"),
       {"1,5: \"more\" where the table has its end marker \"server_name_end\""}},
      {"another begin marker, spaced keys", 4,
       utf16File(u"skill_begn\tskill_id = 1\tskill_level = 2\tname = [a]\tdesc = []\tskill_end\r\n"),
       {"1,1: \"skill_begn\" where the table has its begin marker \"skill_begin\""}},
      {"a record without its end marker", 1,
       utf16File(u"item_name_begin\tid=1\tname=[a]\tadditionalname=[]\tpopup=0\tdescription=[d]\r\n"
                 u"item_name_begin\tid=2\tname=[b]\tadditionalname=[]\tpopup=0\tdescription=[e]\titem_name_end\r\n"),
       {"1,0: the record has no item_name_end, so line 2, a record of its own, is joined to it"}},
      {"a short line that looks like a record", 3, utf16File(server + u"id=2\tx\r\n// id=3\tx\r\n\r\n"),
       {"2,0: the line is shorter than 10 characters and is skipped"}},
      {"a field missing at the end", 3, utf16File(u"server_name_begin\tid=1\tname=[a]\r\n"),
       {"1,4: tab field 4 is missing"}},
      {"a text too long for the table", 3,
       utf16File(u"server_name_begin\tid=1\tname=[" + std::u16string(20000, u'x') + u"]\tdesc=[]\tserver_name_end\r\n"),
       {"1,3: a text of 20000 bytes in the code page is longer than a table string holds"}},
      {"numbers beyond 32 bits", 3,
       utf16File(u"server_name_begin\tid=2147483648\tname=[a]\tdesc=[]\tserver_name_end\r\n"
                 u"server_name_begin\tid=-2147483648\tname=[a]\tdesc=[]\tserver_name_end\r\n"
                 u"server_name_begin\tid=-000002147483649\tname=[a]\tdesc=[]\tserver_name_end\r\n"),
       {"1,2: \"2147483648\" does not fit in 32 bits and would be stored as -2147483648",
        "3,2: \"-000002147483649\" does not fit in 32 bits and would be stored as 2147483647"}},
      {"a name the table does not know", 13,
       utf16File(u"msg_begin\tid=1\tgroup=[nosuch]\tcolor=[FFFFFFFF]\tsound=[]\tmsg=[m]\tc3_attr1=[]\tmsg_end\r\n"),
       {"1,0: Unknown type! group="}},
      {"characters the code page lacks", 3,
       utf16File(u"server_name_begin\tid=1\tname=[#\u0416a\u0416\U0001F642]\tdesc=[]\tserver_name_end\r\n"),
       {"1,3: \"\u0416\", \"\U0001F642\" not in the code page windows-1252, stored as \"#\""}},
      {"UTF-8 without a mark", 3,
       [] {
         const std::string text = "server_name_begin\tid=1\tname=[caf\xC3\xA9]\tdesc=[]\tserver_name_end\r\n";
         return Bytes(text.begin(), text.end());
       }(),
       {"0,0: it has no byte order mark, so it is read as 8-bit text, but it is UTF-8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableSpec& table = *findTable(c.kind);
    // Emptying the folder for each case lets fileCount() show that lint created nothing beside the
    // one text file.
    folder_.clear();
    writeFile(path(table.txtName()), c.text);
    const std::vector<std::string> found = lint(table);
    ASSERT_EQ(found.size(), c.found.size()) << ::testing::PrintToString(found);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(found[i].starts_with(c.found[i])) << found[i];
    // Lint writes nothing.
    EXPECT_EQ(fileCount(), 1u);
  }
}

// When there is no text file, lint reports no findings and does not count the file as opened.
TEST_F(Lint, AMissingTextIsNotOpened) {
  LintResult result;
  EXPECT_TRUE(lint(serverNameTable(), &result).empty());
  EXPECT_FALSE(result.opened);
}

TEST_F(Lint, FindsNothingInTheTextDecodeWroteOfEverySample) {
  const std::filesystem::path examples = DATCODEC_EXAMPLES;
  for (const TableSpec& table : tableDispatch()) {
    SCOPED_TRACE(table.baseName);
    // Each sample is decoded first, so lint reads exactly the text that decode wrote, and it must
    // find nothing and count at least one record.
    writeFile(path(table.datName()), test::readFile(examples / table.datName()));
    ASSERT_EQ(decode(table), RunOutcome::Completed);
    LintResult result;
    EXPECT_EQ(lint(table, &result), std::vector<std::string>{});
    EXPECT_TRUE(result.opened);
    EXPECT_GT(result.records, 0u);
    // The keys come from the table itself, for every table: a second field
    // taken out of the first line shows.
    std::u16string text = utf16Text(readFile(path(table.txtName())));
    const size_t second = text.find(u'\t');
    text.erase(second, text.find(u'\t', second + 1) - second);
    writeFile(path(table.txtName()), utf16File(text));
    const std::vector<std::string> found = lint(table);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found[0].starts_with("1,2: ")) << found[0];
  }
}

}  // namespace
}  // namespace datcodec::test
