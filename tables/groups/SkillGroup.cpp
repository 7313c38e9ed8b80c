// skillgrp: the client-side data of each skill and level.
//
// Record, in file order: skill_id, skill_level, operate_type, mp_consume,
// cast_range, cast_style (int32 each), hit_time (float32), is_magic (int32),
// c3_attr1 (int32 count n, then n signed bytes), c3_attr2 and icon
// (SizedWideString with the none rule), c3_attr3 (int32).
//
// The line writes " = " between key and value; the encode step turns every
// " = " of the line into "=" before it takes the line apart. The "animation"
// field is a constant with no record field.
#include "core/LineFormat.h"
#include "core/NumberList.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

enum Field {
  kSkillBegin = 1, kSkillId, kSkillLevel, kIcon, kOperateType, kIsMagic, kMpConsume, kCastRange, kHitTime, kAnimation,
  kCastStyle, kC3Attr1, kC3Attr2, kC3Attr3, kSkillEnd
};
// Encoding takes the fields apart once every " = " is "=".
constexpr LineField kFields[] = {
    {kSkillBegin, u"skill_begin", ValueKind::Marker},
    {kSkillId, u"skill_id", ValueKind::Integer, kValueDelims},
    {kSkillLevel, u"skill_level", ValueKind::Integer, kValueDelims},
    {kIcon, u"icon", ValueKind::Text, kStringDelims},
    {kOperateType, u"operate_type", ValueKind::Integer, kValueDelims},
    {kIsMagic, u"is_magic", ValueKind::Integer, kValueDelims},
    {kMpConsume, u"mp_consume", ValueKind::Integer, kValueDelims},
    {kCastRange, u"cast_range", ValueKind::Integer, kValueDelims},
    {kHitTime, u"hit_time", ValueKind::Real, kValueDelims},
    {kAnimation, u"animation", ValueKind::Constant},
    {kCastStyle, u"cast_style", ValueKind::Integer, kValueDelims},
    {kC3Attr1, u"c3_attr1", ValueKind::Text, kStringDelims},
    {kC3Attr2, u"c3_attr2", ValueKind::Text, kStringDelims},
    {kC3Attr3, u"c3_attr3", ValueKind::Integer, kValueDelims},
    {kSkillEnd, u"skill_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"skill_begin\tskill_id = %d\tskill_level = %d\ticon = [%s]\toperate_type = %d\tis_magic = %d"
    u"\tmp_consume = %d\tcast_range = %d\thit_time = %f\tanimation = []\tcast_style = %d"
    u"\tc3_attr1 = {%s}\tc3_attr2 = [%s]\tc3_attr3 = %d\tskill_end\r\n",
    kFields};
static_assert(kLine.check());

class SkillGroup final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t skillId = in.i32();
    const int32_t skillLevel = in.i32();
    const int32_t operateType = in.i32();
    const int32_t mpConsume = in.i32();
    const int32_t castRange = in.i32();
    const int32_t castStyle = in.i32();
    const float hitTime = in.f32();
    const int32_t isMagic = in.i32();
    readByteList(in);
    in.sizedWideString(c3Attr2_, NoneRule::Apply);
    in.sizedWideString(icon_, NoneRule::Apply);
    const int32_t c3Attr3 = in.i32();
    formatLine(line, kLine,
               {{kSkillId, skillId},
                {kSkillLevel, skillLevel},
                {kIcon, icon_},
                {kOperateType, operateType},
                {kIsMagic, isMagic},
                {kMpConsume, mpConsume},
                {kCastRange, castRange},
                {kHitTime, hitTime},
                {kCastStyle, castStyle},
                {kC3Attr1, c3Attr1_},
                {kC3Attr2, c3Attr2_},
                {kC3Attr3, c3Attr3}});
  }

  // Tab fields 1 (skill_begin), 10 (animation) and 15 (skill_end) are not read.
  void encode(TextView line, DatWriter& out) override {
    joinEquals(line);
    const TabFields f(joined_, kLine, kSkillEnd);
    out.i32(f.integer(kSkillId));
    out.i32(f.integer(kSkillLevel));
    out.i32(f.integer(kOperateType));
    out.i32(f.integer(kMpConsume));
    out.i32(f.integer(kCastRange));
    out.i32(f.integer(kCastStyle));
    out.f32(f.real32(kHitTime));
    out.i32(f.integer(kIsMagic));
    writeByteList(f, kC3Attr1, out);
    out.sizedWideString(f.value(kC3Attr2), NoneRule::Apply);
    out.sizedWideString(f.value(kIcon), NoneRule::Apply);
    out.i32(f.integer(kC3Attr3));
  }

 private:
  // c3_attr1: the entries as signed decimals joined by ";".
  void readByteList(DatReader& in) {
    const int32_t count = in.i32();
    if (count < 0) throw FormatError("c3_attr1 has a negative count");
    if (static_cast<uint64_t>(count) > in.remaining()) throw FormatError("c3_attr1 runs into the trailer");
    readNumberList(in, count, ListNumber::Int8, c3Attr1_);
  }

  // The tokens after the key, up to the end token, each stored as its low 8 bits.
  // A field with no key at all ends the run.
  static void writeByteList(const TabFields& f, int k, DatWriter& out) {
    const int32_t count = f.valueCount(k);
    out.i32(count);
    writeNumberList(f, k, count, ListNumber::Int8, out);
  }

  // The line with every " = " made "=", scanning left to right.
  void joinEquals(TextView line) { collapseSpacedEquals(line, joined_); }

  Text c3Attr1_;
  Text c3Attr2_;
  Text icon_;
  Text joined_;
};

}  // namespace

TableSpec skillGroupTable() { return {"skillgrp", {}, makeSteps<SkillGroup>, nullptr, &kLine}; }

}  // namespace datcodec
