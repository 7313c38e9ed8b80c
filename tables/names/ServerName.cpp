// servername-e: server ids and names.
//
// Record, in file order: id (int32), a fixed 1 (int32, not shown), name
// (DatString), an end byte 0 (not shown). The decode step reports a fixed value
// that is not what it should be and goes on; the encode step writes them back.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

enum Field { kServerNameBegin = 1, kId, kName, kDesc, kServerNameEnd };
constexpr LineField kFields[] = {
    {kServerNameBegin, u"server_name_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kName, u"name", ValueKind::Text},
    {kDesc, u"desc", ValueKind::Constant},
    {kServerNameEnd, u"server_name_end", ValueKind::Marker},
};
constexpr LineLayout kLine{u"server_name_begin\tid=%d\tname=[%s]\tdesc=[]\tserver_name_end\r\n", kFields};
static_assert(kLine.check());

class ServerName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    if (in.i32() != 1) message(u"not 1");
    in.datString(name_);
    if (in.u8() != 0) message(u"some not 0");
    formatLine(line, kLine, {{kId, id}, {kName, name_}});
  }

  // Tab fields 4 (desc), 5 and 6 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, 6);
    out.i32(f.integer(kId));
    out.i32(1);
    out.datString(f.value(kName));
    out.u8(0);
  }

 private:
  Text name_;
};

}  // namespace

TableSpec serverNameTable() {
  return {"servername-e", {.longestLine = kLongestDatStringText + kLineFrame}, makeSteps<ServerName>,
          "the fixed value (1) and the end byte (0)", &kLine};
}

}  // namespace datcodec
