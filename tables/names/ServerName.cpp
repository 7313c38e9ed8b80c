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

class ServerName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    if (in.i32() != 1) message(u"not 1");
    in.datString(name_);
    if (in.u8() != 0) message(u"some not 0");
    formatLine(line, u"server_name_begin\tid=%d\tname=[%s]\tdesc=[]\tserver_name_end\r\n", {id, name_});
  }

  // Tab fields 4 (desc), 5 and 6 are taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, 6);
    out.i32(f.integer(2, "=[]"));
    out.i32(1);
    out.datString(f.value(3, "=[]"));
    out.u8(0);
  }

 private:
  Text name_;
};

}  // namespace

TableSpec serverNameTable() {
  return {3, "servername-e", {.longestLine = kLongestDatStringText + kLineFrame}, makeSteps<ServerName>, "the fixed value (1) and the end byte (0)"};
}

}  // namespace datcodec
