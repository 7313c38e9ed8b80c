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
  kQuestBegin = 1, kId, kLevel, kName, kDesc, kStep, kQuestItem, kQuestItemAmt, kQuestMask1, kQuestMask2, kQuestMask3,
  kLevelLimit1, kLevelLimit2, kOtherAttr, kTarget, kReadable, kQuestEnd
};
constexpr LineField kFields[] = {
    {kQuestBegin, u"quest_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kLevel, u"level", ValueKind::Integer},
    {kName, u"name", ValueKind::Text},
    {kDesc, u"desc", ValueKind::Text},
    {kStep, u"step", ValueKind::Text},
    {kQuestItem, u"quest_item", ValueKind::Text, "={};"},
    {kQuestItemAmt, u"quest_item_amt", ValueKind::Text, "={};"},
    {kQuestMask1, u"quest_mask1", ValueKind::Text},
    {kQuestMask2, u"quest_mask2", ValueKind::Text},
    {kQuestMask3, u"quest_mask3", ValueKind::Text},
    {kLevelLimit1, u"level_limit1", ValueKind::Integer},
    {kLevelLimit2, u"level_limit2", ValueKind::Integer},
    {kOtherAttr, u"other_attr", ValueKind::Integer},
    {kTarget, u"target", ValueKind::Text},
    {kReadable, u"readable", ValueKind::Integer},
    {kQuestEnd, u"quest_end", ValueKind::Marker},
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
               {{kId, id}, {kLevel, level}, {kName, name_}, {kDesc, description_}, {kStep, step_}, {kQuestItem, items_},
                {kQuestItemAmt, amounts_}, {kQuestMask1, masks_[0]}, {kQuestMask2, masks_[1]}, {kQuestMask3, masks_[2]},
                {kLevelLimit1, levelLimit1}, {kLevelLimit2, levelLimit2}, {kOtherAttr, otherAttr}, {kTarget, target_},
                {kReadable, readable}});
  }

  // The end marker may be missing. The number and string values and the masks
  // are taken, in line order, before anything is written; the two lists are
  // taken apart as they are written.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kQuestEnd);
    const int32_t id = f.integer(kId);
    const int32_t level = f.integer(kLevel);
    const TextView name = f.value(kName);
    const TextView description = f.value(kDesc);
    const TextView step = f.value(kStep);
    int32_t masks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      maskText_.assign(f.value(kQuestMask1 + i));
      ConvertIntText(kTextToInt, kIntTextBinary, masks[i], maskText_);
    }
    const int32_t levelLimit1 = f.integer(kLevelLimit1);
    const int32_t levelLimit2 = f.integer(kLevelLimit2);
    const int32_t otherAttr = f.integer(kOtherAttr);
    const TextView target = f.value(kTarget);
    const int32_t readable = f.integer(kReadable);

    out.i32(1);
    out.i32(id);
    out.i32(level);
    out.datString(name);
    out.datString(step);
    out.datString(description);
    writeList(f, kQuestItem, out);
    writeList(f, kQuestItemAmt, out);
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
  return {"questname-e", {.joinUntil = u"quest_end", .longestLine = 4 * kLongestDatStringText + kLineFrame},
          makeSteps<QuestName>, "the fixed word (1)", &kLine};
}

}  // namespace datcodec
