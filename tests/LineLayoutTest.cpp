// A table's line described once: the description must agree with the format
// it stands beside, each formatted value must stand at the field it names, and
// every table's description matches the text it decodes.
#include "core/LineFormat.h"
#include "core/LineLayout.h"
#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Field ids start at 1 and follow the order in which the fields stand in kFormat.
enum Field { kBegin = 1, kId, kName, kSpeed, kNote, kEnd };
constexpr LineField kGood[] = {
    {kBegin, u"x_begin", ValueKind::Marker},  {kId, u"id", ValueKind::Integer}, {kName, u"name", ValueKind::Text},
    {kSpeed, u"speed", ValueKind::Real},      {kNote, u"note", ValueKind::Constant},
    {kEnd, u"x_end", ValueKind::Marker},
};
// The spaces around "=" in "speed = %.2f" are allowed, because check() accepts this format; a key
// with no "=" at all is rejected.
constexpr TextView kFormat = u"x_begin\tid=%d\tname=[%s]\tspeed = %.2f\tnote=[]\tx_end\r\n";
// check() throws on any disagreement, and a throw during constant evaluation makes this line fail
// to compile, so a layout that does not match its format is caught when the code is built.
static_assert(LineLayout{kFormat, kGood}.check());

TEST(LineLayout, CheckFindsEveryDisagreementWithTheFormat) {
  struct Case {
    const char* what;
    TextView format;
    std::vector<LineField> rows;
  };
  // Copies kGood and applies one change, so each case differs from the good layout in exactly one
  // place.
  auto rows = [](auto change) {
    std::vector<LineField> r(std::begin(kGood), std::end(kGood));
    change(r);
    return r;
  };
  const Case cases[] = {
      {"two keys swapped", kFormat, rows([](auto& r) { std::swap(r[1].key, r[2].key); })},
      {"a key misspelt", kFormat, rows([](auto& r) { r[2].key = u"nam"; })},
      {"an integer shown as text", kFormat, rows([](auto& r) { r[1].kind = ValueKind::Text; })},
      {"a real shown as integer", kFormat, rows([](auto& r) { r[3].kind = ValueKind::Integer; })},
      {"a constant with a conversion", kFormat, rows([](auto& r) { r[2].kind = ValueKind::Constant; })},
      {"a value without a conversion", kFormat, rows([](auto& r) { r[4].kind = ValueKind::Text; })},
      {"a marker with a value", kFormat, rows([](auto& r) { r[1].kind = ValueKind::Marker; })},
      {"a row missing", kFormat, rows([](auto& r) { r.pop_back(); })},
      {"a row too many", kFormat, rows([](auto& r) { r.push_back({7, u"more", ValueKind::Marker}); })},
      {"rows out of order", kFormat, rows([](auto& r) { std::swap(r[1], r[2]); })},
      {"a key without =", u"x_begin\tid%d\tname=[%s]\tspeed=%.2f\tnote=[]\tx_end", rows([](auto&) {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every disagreement is expected to throw a const char*, the same kind of throw that the
    // static_assert relies on.
    EXPECT_THROW((LineLayout{c.format, c.rows}.check()), const char*);
  }
}

TEST(LineFormat, EachValueStandsAtTheFieldItNames) {
  constexpr LineLayout line{kFormat, kGood};
  Text out;
  // Values are keyed by field id. 1.5 is printed as "1.50" with %.2f, and the constant "note=[]"
  // and the markers come from the format, with no value supplied.
  formatLine(out, line, {{kId, int32_t{7}}, {kName, u"a b"}, {kSpeed, 1.5}});
  EXPECT_EQ(toUtf8(out), "x_begin\tid=7\tname=[a b]\tspeed = 1.50\tnote=[]\tx_end\r\n");

  // Two values of the same kind swapped: the format alone would take them.
  static constexpr LineField twoInts[] = {{1, u"a", ValueKind::Integer}, {2, u"b", ValueKind::Integer}};
  constexpr LineLayout pair{u"a=%d\tb=%d", twoInts};
  Text bad;
  // Both values are integers, so only the ids show that they are in the wrong order. Values out of
  // field order throw, as does a missing value on the next line.
  EXPECT_THROW(formatLine(bad, pair, {{2, int32_t{1}}, {1, int32_t{2}}}), std::logic_error);
  EXPECT_THROW(formatLine(bad, pair, {{1, int32_t{1}}}), std::logic_error);
}

// The rows the dispatch hands out describe the text each table really writes:
// field k of a decoded record line opens with key k.
TEST(LineLayout, EveryTableDescribesTheLinesItDecodes) {
  // Each sample is decoded into a MemoryFolder, and its first record line is compared key by key
  // with the table's LineLayout rows.
  const std::filesystem::path examples = DATCODEC_EXAMPLES;
  const auto codePage = CodePage::open("windows-1252");
  for (const TableSpec& table : tableDispatch()) {
    if (!table.present()) continue;
    SCOPED_TRACE(table.baseName);
    ASSERT_NE(table.line, nullptr);
    MemoryFolder folder;
    const Bytes dat = readFile(examples / table.datName());
    folder.put(table.datName(), Bytes(dat));
    RecordingReporter reporter;
    ASSERT_EQ(decodeTable(table, folder, reporter, *codePage), RunOutcome::Completed);
    const std::u16string text = utf16Text(*folder.find(table.txtName()));
    // Only the first record line is checked, which is the text up to the first CRLF.
    const TextView first = TextView(text).substr(0, text.find(u"\r\n"));
    int k = 0;
    size_t at = 0;
    for (const LineField& row : table.line->fields) {
      ++k;
      // A npos position here means the previous field was the last one on the line, so this row
      // has no field to match.
      ASSERT_NE(at, TextView::npos) << "the line ends before field " << k;
      const size_t tab = first.find(u'\t', at);
      const TextView field = first.substr(at, tab == TextView::npos ? TextView::npos : tab - at);
      EXPECT_TRUE(field.starts_with(row.key)) << "field " << k << ": " << toUtf8(field);
      // After the last tab-separated field, at becomes npos. It stays a position only if more
      // fields follow than there are rows, which the final check catches.
      at = tab == TextView::npos ? tab : tab + 1;
    }
    EXPECT_EQ(at, TextView::npos) << "the line has more fields than its description";
  }
}

}  // namespace
}  // namespace datcodec::test
