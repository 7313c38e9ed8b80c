// staticobject-e: static object ids and names.
//
// Record, in file order: id (int32), name (SizedWideString with the none rule).
// The name is UTF-16 in the file, so it never passes through a code page.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

enum Field { kStaticObjectBegin = 1, kId, kName, kStaticObjectEnd };
// The name is cut at any of "{", "}" and ";" as well.
constexpr LineField kFields[] = {
    {kStaticObjectBegin, u"staticobject_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kName, u"name", ValueKind::Text, kStringDelims},
    {kStaticObjectEnd, u"staticobject_end", ValueKind::Marker},
};
constexpr LineLayout kLine{u"staticobject_begin\tid=%d\tname=[%s]\tstaticobject_end\r\n", kFields};
static_assert(kLine.check());

class StaticObjectName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.sizedWideString(name_, NoneRule::Apply);
    formatLine(line, kLine, {{kId, id}, {kName, name_}});
  }

  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kStaticObjectEnd);
    out.i32(f.integer(kId));
    out.sizedWideString(f.value(kName), NoneRule::Apply);
  }

 private:
  Text name_;
};

}  // namespace

TableSpec staticObjectTable() { return {"staticobject-e", {}, makeSteps<StaticObjectName>, nullptr, &kLine}; }

}  // namespace datcodec
