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

enum Field { kSkillBegin = 1, kSkillId, kSkillLevel, kName, kDesc, kSkillEnd };
// The integers are read under "= []", the strings under the brackets alone.
constexpr LineField kFields[] = {
    {kSkillBegin, u"skill_begin", ValueKind::Marker},
    {kSkillId, u"skill_id", ValueKind::Integer, "= []"},
    {kSkillLevel, u"skill_level", ValueKind::Integer, "= []"},
    {kName, u"name", ValueKind::Text, "[]"},
    {kDesc, u"desc", ValueKind::Text, "[]"},
    {kSkillEnd, u"skill_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"skill_begin\tskill_id = %d\tskill_level = %d\tname = [%s]\tdesc = [%s]\tskill_end\r\n", kFields};
static_assert(kLine.check());

class SkillName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    const int32_t level = in.i32();
    in.datString(name_);
    in.datString(description_);
    formatLine(line, kLine, {{kSkillId, id}, {kSkillLevel, level}, {kName, name_}, {kDesc, description_}});
  }

  // Tab field 6 (the end marker) is taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kSkillEnd);
    out.i32(f.integer(kSkillId));
    out.i32(f.integer(kSkillLevel));
    out.datString(f.value(kName));
    out.datString(f.value(kDesc));
  }

 private:
  Text name_;
  Text description_;
};

}  // namespace

TableSpec skillNameTable() {
  return {"skillname-e", {.longestLine = 2 * kLongestDatStringText + kLineFrame}, makeSteps<SkillName>, nullptr, &kLine};
}

}  // namespace datcodec
