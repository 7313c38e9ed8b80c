// skillname-e: skill ids and levels with their names and descriptions.
//
// Record, in file order: skill id (int32), skill level (int32), name
// (DatString), description (DatString). The line puts a blank on each side of
// every "="; the integers are read under "= []", so the blanks are optional
// there, while the two strings are cut out by the brackets alone and keep any
// blank or "=" they hold.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

class SkillName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    const int32_t level = in.i32();
    in.datString(name_);
    in.datString(description_);
    formatLine(line, u"skill_begin\tskill_id = %d\tskill_level = %d\tname = [%s]\tdesc = [%s]\tskill_end\r\n",
               {id, level, name_, description_});
  }

  // Tab field 6 (the end marker) is taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, 6);
    out.i32(f.integer(2, "= []"));
    out.i32(f.integer(3, "= []"));
    out.datString(f.value(4, "[]"));
    out.datString(f.value(5, "[]"));
  }

 private:
  Text name_;
  Text description_;
};

}  // namespace

TableSpec skillNameTable() { return {4, "skillname-e", {.longestLine = 2 * kLongestDatStringText + kLineFrame}, makeSteps<SkillName>}; }

}  // namespace datcodec
