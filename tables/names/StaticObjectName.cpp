// staticobject-e: static object ids and names.
//
// Record, in file order: id (int32), name (SizedWideString with the none rule).
// The name is UTF-16 in the file, so it never passes through a code page.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

class StaticObjectName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.sizedWideString(name_, NoneRule::Apply);
    formatLine(line, u"staticobject_begin\tid=%d\tname=[%s]\tstaticobject_end\r\n", {id, name_});
  }

  // The name is cut at any of "{", "}" and ";" as well.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, 4);
    out.i32(f.integer(2, "=[]"));
    out.sizedWideString(f.value(3, "=[]{};"), NoneRule::Apply);
  }

 private:
  Text name_;
};

}  // namespace

TableSpec staticObjectTable() { return {12, "staticobject-e", {}, makeSteps<StaticObjectName>}; }

}  // namespace datcodec
