// itemname-e: item ids, names, additional names, descriptions and popups.
//
// Record, in file order: id (int32), name (SizedWideString), additional name
// (SizedWideString), description (DatString), popup (int32). The two names do
// not follow the none rule: an empty name shows as [] and the word none is kept
// as a word. The line puts popup before description. A record may be broken
// over several text lines; they are joined up to "item_name_end".
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

enum Field { kItemNameBegin = 1, kId, kName, kAdditionalName, kPopup, kDescription, kItemNameEnd };
constexpr LineField kFields[] = {
    {kItemNameBegin, u"item_name_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kName, u"name", ValueKind::Text},
    {kAdditionalName, u"additionalname", ValueKind::Text},
    {kPopup, u"popup", ValueKind::Integer},
    {kDescription, u"description", ValueKind::Text},
    {kItemNameEnd, u"item_name_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"item_name_begin\tid=%d\tname=[%s]\tadditionalname=[%s]\tpopup=%d\tdescription=[%s]\titem_name_end\r\n",
    kFields};
static_assert(kLine.check());

class ItemName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.sizedWideString(name_, NoneRule::Off);
    in.sizedWideString(additionalName_, NoneRule::Off);
    in.datString(description_);
    const int32_t popup = in.i32();
    formatLine(
        line, kLine,
        {{kId, id}, {kName, name_}, {kAdditionalName, additionalName_}, {kPopup, popup}, {kDescription, description_}});
  }

  // The end marker may be missing. All five values are taken, in line order,
  // before the record is written in file order.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kItemNameEnd);
    const int32_t id = f.integer(kId);
    const TextView name = f.value(kName);
    const TextView additionalName = f.value(kAdditionalName);
    const int32_t popup = f.integer(kPopup);
    const TextView description = f.value(kDescription);
    out.i32(id);
    out.sizedWideString(name, NoneRule::Off);
    out.sizedWideString(additionalName, NoneRule::Off);
    out.datString(description);
    out.i32(popup);
  }

 private:
  Text name_;
  Text additionalName_;
  Text description_;
};

}  // namespace

TableSpec itemNameTable() {
  return {"itemname-e", {.joinUntil = u"item_name_end"}, makeSteps<ItemName>, nullptr, &kLine};
}

}  // namespace datcodec
