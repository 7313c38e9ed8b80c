// The bundled sample tables: one for every table that converts, and each comes
// back byte for byte after decoding and encoding again, without a message.
#include "core/TableCheck.h"

#include "TestSupport.h"

namespace datcodec::test {
namespace {

TEST(Examples, EveryTableHasASampleThatRoundTrips) {
  const std::filesystem::path examples = DATCODEC_EXAMPLES;
  const auto codePage = CodePage::open("windows-1252");
  for (const TableSpec& table : tableDispatch()) {
    if (!table.present()) continue;
    SCOPED_TRACE(table.baseName);
    ASSERT_TRUE(std::filesystem::exists(examples / table.datName()));
    RecordingReporter reporter;
    const CheckResult result = checkTable(table, examples, reporter, *codePage);
    EXPECT_TRUE(result.identical) << result.report;
    EXPECT_TRUE(reporter.messages.empty()) << reporter.messages.front();
  }
}

}  // namespace
}  // namespace datcodec::test
