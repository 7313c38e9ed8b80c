// questname-e: quests with their names, texts, item lists and masks.
//
// Record, in file order: a fixed word 1 (int32, not shown), id (int32), level
// (int32), name, step, description (DatStrings), quest items (a count byte and
// that many int32), amounts (the same), mask 1 to 3 (int32, shown as 32 binary
// digits), level limit 1, level limit 2, other attribute (int32), target
// (DatString), readable (int32). The line shows description before step. A
// record may be broken over several text lines; they are joined up to
// "quest_end".
//
// A list holds as many entries as its count byte can say, 255; a longer list in
// the text ends the run.
#include <string>

#include "core/ConvertIntText.h"
#include "core/LineFormat.h"
#include "core/NumberList.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

constexpr int kMaxListEntries = 255;

enum Field {
  QuestBegin = 1, Id, Level, Name, Desc, Step, QuestItem, QuestItemAmt, QuestMask1, QuestMask2, QuestMask3,
  LevelLimit1, LevelLimit2, OtherAttr, Target, Readable, QuestEnd
};
constexpr LineField kFields[] = {
    {QuestBegin, u"quest_begin", ValueKind::Marker},
    {Id, u"id", ValueKind::Integer},
    {Level, u"level", ValueKind::Integer},
    {Name, u"name", ValueKind::Text},
    {Desc, u"desc", ValueKind::Text},
    {Step, u"step", ValueKind::Text},
    {QuestItem, u"quest_item", ValueKind::Text, "={};"},
    {QuestItemAmt, u"quest_item_amt", ValueKind::Text, "={};"},
    {QuestMask1, u"quest_mask1", ValueKind::Text},
    {QuestMask2, u"quest_mask2", ValueKind::Text},
    {QuestMask3, u"quest_mask3", ValueKind::Text},
    {LevelLimit1, u"level_limit1", ValueKind::Integer},
    {LevelLimit2, u"level_limit2", ValueKind::Integer},
    {OtherAttr, u"other_attr", ValueKind::Integer},
    {Target, u"target", ValueKind::Text},
    {Readable, u"readable", ValueKind::Integer},
    {QuestEnd, u"quest_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"quest_begin\tid=%d\tlevel=%d\tname=[%s]\tdesc=[%s]\tstep=[%s]\tquest_item={%s}\tquest_item_amt={%s}"
    u"\tquest_mask1=[%s]\tquest_mask2=[%s]\tquest_mask3=[%s]\tlevel_limit1=%d\tlevel_limit2=%d"
    u"\tother_attr=%d\ttarget=[%s]\treadable=%d\tquest_end\r\n",
    kFields};
static_assert(kLine.check());

class QuestName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    in.i32();  // the fixed word
    const int32_t id = in.i32();
    const int32_t level = in.i32();
    in.datString(name_);
    in.datString(step_);
    in.datString(description_);
    readList(in, items_);
    readList(in, amounts_);
    for (Text& mask : masks_) {
      int32_t bits = in.i32();
      ConvertIntText(kIntToText, kIntTextBinary, bits, mask);
    }
    const int32_t levelLimit1 = in.i32();
    const int32_t levelLimit2 = in.i32();
    const int32_t otherAttr = in.i32();
    in.datString(target_);
    const int32_t readable = in.i32();
    formatLine(line, kLine,
               {{Id, id}, {Level, level}, {Name, name_}, {Desc, description_}, {Step, step_}, {QuestItem, items_},
                {QuestItemAmt, amounts_}, {QuestMask1, masks_[0]}, {QuestMask2, masks_[1]}, {QuestMask3, masks_[2]},
                {LevelLimit1, levelLimit1}, {LevelLimit2, levelLimit2}, {OtherAttr, otherAttr}, {Target, target_},
                {Readable, readable}});
  }

  // Tab fields: 2 id, 3 level, 4 name, 5 description, 6 step, 7 quest items,
  // 8 amounts, 9 to 11 masks, 12 and 13 level limits, 14 other attribute,
  // 15 target, 16 readable; the end marker (17) may be missing. The number and
  // string values and the masks are taken, in that order, before anything is
  // written; the two lists are taken apart as they are written.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, QuestEnd);
    const int32_t id = f.integer(Id);
    const int32_t level = f.integer(Level);
    const TextView name = f.value(Name);
    const TextView description = f.value(Desc);
    const TextView step = f.value(Step);
    int32_t masks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      maskText_.assign(f.value(QuestMask1 + i));
      ConvertIntText(kTextToInt, kIntTextBinary, masks[i], maskText_);
    }
    const int32_t levelLimit1 = f.integer(LevelLimit1);
    const int32_t levelLimit2 = f.integer(LevelLimit2);
    const int32_t otherAttr = f.integer(OtherAttr);
    const TextView target = f.value(Target);
    const int32_t readable = f.integer(Readable);

    out.i32(1);
    out.i32(id);
    out.i32(level);
    out.datString(name);
    out.datString(step);
    out.datString(description);
    writeList(f, QuestItem, out);
    writeList(f, QuestItemAmt, out);
    for (const int32_t mask : masks) out.i32(mask);
    out.i32(levelLimit1);
    out.i32(levelLimit2);
    out.i32(otherAttr);
    out.datString(target);
    out.i32(readable);
  }

 private:
  // A count byte and that many int32, as "a;b;c".
  static void readList(DatReader& in, Text& text) { readNumberList(in, in.u8(), ListNumber::Int32, text); }

  // Token 1 of the field is its key; every token after it is one entry.
  static void writeList(const TabFields& f, int k, DatWriter& out) {
    const int count = f.valueCount(k);
    if (count > kMaxListEntries) {
      throw LineError(0, "a list of " + std::to_string(count) + " entries is longer than its count byte holds (" +
                             std::to_string(kMaxListEntries) + ")",
                      f[k].data());
    }
    out.u8(static_cast<uint8_t>(count));
    writeNumberList(f, k, count, ListNumber::Int32, out);
  }

  Text name_;
  Text step_;
  Text description_;
  Text items_;
  Text amounts_;
  Text masks_[3];
  Text target_;
  Text maskText_;
};

}  // namespace

TableSpec questNameTable() {
  return {"questname-e", {.joinUntil = u"quest_end"}, makeSteps<QuestName>, "the fixed word (1)", &kLine};
}

}  // namespace datcodec
