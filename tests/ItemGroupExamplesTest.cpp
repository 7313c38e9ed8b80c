#include "TestSupport.h"

namespace datcodec::test {
namespace {

class ItemGroupExamples : public TableTest {};

// The bundled samples decode without a message and encode back to the same bytes.
TEST_F(ItemGroupExamples, RoundTripUnchanged) {
  for (const TableSpec& table : {etcItemGroupTable(), weaponGroupTable(), armorGroupTable()}) {
    SCOPED_TRACE(table.baseName);
    const Bytes sample = readFile(std::filesystem::path(DATCODEC_EXAMPLES) / table.datName());
    ASSERT_GT(sample.size(), 17u);
    EXPECT_EQ(encodeText(table, decodeBytes(table, sample)), sample);
    EXPECT_TRUE(reporter_.messages.empty()) << reporter_.messages.front();
  }
}

}  // namespace
}  // namespace datcodec::test
