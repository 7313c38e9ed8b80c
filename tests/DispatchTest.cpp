// The dispatch: a table's number is its place among the rows, and what the
// README tells of the tables follows from the rows.
#include <fstream>
#include <regex>
#include <sstream>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

TEST(Dispatch, KindsFollowTheRowsAndNamesFindTheirRow) {
  std::set<int> radios;
  for (int kind = 1; kind <= kTableCount; ++kind) {
    const TableSpec* row = findTable(kind);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, kind);
    EXPECT_EQ(findTable(row->baseName), row);
    EXPECT_EQ(findTable(row->datName()), row);
    EXPECT_TRUE(radios.insert(row->radioId).second) << row->radioId;
  }
  for (const TableKind outside : {0, -1, kTableCount + 1}) {
    EXPECT_EQ(findTable(outside), nullptr);
    RecordingReporter reporter;
    EXPECT_EQ(decodeKind(outside, ".", reporter, *CodePage::open("windows-1252")), std::nullopt);
    EXPECT_TRUE(reporter.messages.empty());
  }
}

// "The tables: `itemname-e` (1), `npcname-e` (2), ..." lists every row by its number.
TEST(Dispatch, ReadmeListsEveryTableWithItsNumber) {
  std::ifstream in(DATCODEC_README);
  ASSERT_TRUE(in) << DATCODEC_README;
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t start = readme.find("The tables: ");
  ASSERT_NE(start, std::string::npos);
  const std::string list = readme.substr(start, readme.find(".\n", start) - start);
  const std::regex entry("`([a-z0-9-]+)` \\(([0-9]+)\\)");
  std::vector<std::pair<std::string, int>> listed;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it) {
    listed.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
  }
  std::vector<std::pair<std::string, int>> rows;
  for (const TableSpec& row : tableDispatch()) rows.emplace_back(row.baseName, row.kind);
  EXPECT_EQ(listed, rows);
}

}  // namespace
}  // namespace datcodec::test
