// staticobject-e: static object ids and names.
//
// Record, in file order: id (int32), name (SizedWideString with the none rule).
// The name is UTF-16 in the file, so it never passes through a code page.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

enum Field { StaticObjectBegin = 1, Id, Name, StaticObjectEnd };
// The name is cut at any of "{", "}" and ";" as well.
constexpr LineField kFields[] = {
    {StaticObjectBegin, u"staticobject_begin", ValueKind::Marker},
    {Id, u"id", ValueKind::Integer},
    {Name, u"name", ValueKind::Text, kStringDelims},
    {StaticObjectEnd, u"staticobject_end", ValueKind::Marker},
};
constexpr LineLayout kLine{u"staticobject_begin\tid=%d\tname=[%s]\tstaticobject_end\r\n", kFields};
static_assert(kLine.check());

class StaticObjectName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.sizedWideString(name_, NoneRule::Apply);
    formatLine(line, kLine, {{Id, id}, {Name, name_}});
  }

  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, StaticObjectEnd);
    out.i32(f.integer(Id));
    out.sizedWideString(f.value(Name), NoneRule::Apply);
  }

 private:
  Text name_;
};

}  // namespace

TableSpec staticObjectTable() { return {"staticobject-e", {}, makeSteps<StaticObjectName>, nullptr, &kLine}; }

}  // namespace datcodec
