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
#include "core/Numbers.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

constexpr int kMaxListEntries = 255;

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
      ConvertIntText(1, kIntTextBinary, bits, mask);
    }
    const int32_t levelLimit1 = in.i32();
    const int32_t levelLimit2 = in.i32();
    const int32_t otherAttr = in.i32();
    in.datString(target_);
    const int32_t readable = in.i32();
    formatLine(line,
               u"quest_begin\tid=%d\tlevel=%d\tname=[%s]\tdesc=[%s]\tstep=[%s]\tquest_item={%s}\tquest_item_amt={%s}"
               u"\tquest_mask1=[%s]\tquest_mask2=[%s]\tquest_mask3=[%s]\tlevel_limit1=%d\tlevel_limit2=%d"
               u"\tother_attr=%d\ttarget=[%s]\treadable=%d\tquest_end\r\n",
               {id, level, name_, description_, step_, items_, amounts_, masks_[0], masks_[1], masks_[2], levelLimit1,
                levelLimit2, otherAttr, target_, readable});
  }

  // Tab fields: 2 id, 3 level, 4 name, 5 description, 6 step, 7 quest items,
  // 8 amounts, 9 to 11 masks, 12 and 13 level limits, 14 other attribute,
  // 15 target, 16 readable; the end marker (17) may be missing. The number and
  // string values and the masks are taken, in that order, before anything is
  // written; the two lists are taken apart as they are written.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, 17);
    const int32_t id = f.integer(2, "=[]");
    const int32_t level = f.integer(3, "=[]");
    const TextView name = f.value(4, "=[]");
    const TextView description = f.value(5, "=[]");
    const TextView step = f.value(6, "=[]");
    int32_t masks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      maskText_.assign(f.value(9 + i, "=[]"));
      ConvertIntText(0, kIntTextBinary, masks[i], maskText_);
    }
    const int32_t levelLimit1 = f.integer(12, "=[]");
    const int32_t levelLimit2 = f.integer(13, "=[]");
    const int32_t otherAttr = f.integer(14, "=[]");
    const TextView target = f.value(15, "=[]");
    const int32_t readable = f.integer(16, "=[]");

    out.i32(1);
    out.i32(id);
    out.i32(level);
    out.datString(name);
    out.datString(step);
    out.datString(description);
    writeList(f, 7, out);
    writeList(f, 8, out);
    for (const int32_t mask : masks) out.i32(mask);
    out.i32(levelLimit1);
    out.i32(levelLimit2);
    out.i32(otherAttr);
    out.datString(target);
    out.i32(readable);
  }

 private:
  // A count byte and that many int32, as "a;b;c".
  static void readList(DatReader& in, Text& text) {
    text.clear();
    const uint8_t count = in.u8();
    for (int i = 0; i < count; ++i) {
      if (i > 0) text.push_back(u';');
      appendInt(text, in.i32());
    }
  }

  // The count byte goes first as 0 and is set once the entries are written.
  // Token 1 of the field is its key; every token after it is one entry.
  static void writeList(const TabFields& f, int k, DatWriter& out) {
    const uint64_t countAt = out.position();
    out.u8(0);
    TokenCursor tokens = f.tokens(k, "={};");
    tokens.next();
    int count = 0;
    for (TextView entry = tokens.next(); !tokens.ended(); entry = tokens.next()) {
      out.i32(parseInteger(entry));
      ++count;
    }
    if (count > kMaxListEntries) {
      throw LineError(0, "a list of " + std::to_string(count) + " entries is longer than its count byte holds (" +
                             std::to_string(kMaxListEntries) + ")",
                      f[k].data());
    }
    out.patchU8(countAt, static_cast<uint8_t>(count));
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
  return {5, "questname-e", {.joinUntil = u"quest_end", .longestLine = 4 * kLongestDatStringText + kLineFrame}, makeSteps<QuestName>, "the fixed word (1)"};
}

}  // namespace datcodec
