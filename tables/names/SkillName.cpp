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

enum Field { SkillBegin = 1, SkillId, SkillLevel, Name, Desc, SkillEnd };
// The integers are read under "= []", the strings under the brackets alone.
constexpr LineField kFields[] = {
    {SkillBegin, u"skill_begin", ValueKind::Marker},
    {SkillId, u"skill_id", ValueKind::Integer, "= []"},
    {SkillLevel, u"skill_level", ValueKind::Integer, "= []"},
    {Name, u"name", ValueKind::Text, "[]"},
    {Desc, u"desc", ValueKind::Text, "[]"},
    {SkillEnd, u"skill_end", ValueKind::Marker},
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
    formatLine(line, kLine, {{SkillId, id}, {SkillLevel, level}, {Name, name_}, {Desc, description_}});
  }

  // Tab field 6 (the end marker) is taken but not used.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, SkillEnd);
    out.i32(f.integer(SkillId));
    out.i32(f.integer(SkillLevel));
    out.datString(f.value(Name));
    out.datString(f.value(Desc));
  }

 private:
  Text name_;
  Text description_;
};

}  // namespace

TableSpec skillNameTable() { return {"skillname-e", {}, makeSteps<SkillName>, nullptr, &kLine}; }

}  // namespace datcodec
