// npcname-e: NPC ids, names, nicks and nick colours.
//
// Record, in file order: id (int32), name (DatString), nick (DatString), nick
// colour (32-bit colour value). The line shows them as id, nickcolor, nick,
// name; the colour by one of three names, or by nothing when it has none.
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

struct NickColour {
  uint32_t value;
  TextView name;
};

constexpr NickColour kNickColours[] = {
    {0xFFA9E89Cu, u"default"},
    {0xFFFE8B3Fu, u"raid"},
    {0xFFFF8000u, u"quest"},
};

// Case-sensitive; any other value has no name.
TextView colourName(uint32_t value) {
  for (const NickColour& c : kNickColours) {
    if (c.value == value) return c.name;
  }
  return u"";
}

// Any text that is not one of the names is 0.
uint32_t colourValue(TextView name) {
  for (const NickColour& c : kNickColours) {
    if (name == c.name) return c.value;
  }
  return 0;
}

enum Field { kNpcBegin = 1, kId, kNickColor, kNick, kName, kNpcEnd };
constexpr LineField kFields[] = {
    {kNpcBegin, u"npc_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kNickColor, u"nickcolor", ValueKind::Text},
    {kNick, u"nick", ValueKind::Text},
    {kName, u"name", ValueKind::Text},
    {kNpcEnd, u"npc_end", ValueKind::Marker},
};
constexpr LineLayout kLine{u"npc_begin\tid=%d\tnickcolor=%s\tnick=[%s]\tname=[%s]\tnpc_end\r\n", kFields};
static_assert(kLine.check());

class NpcName final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.datString(name_);
    in.datString(nick_);
    const uint32_t colour = in.u32();
    formatLine(line, kLine, {{kId, id}, {kNickColor, colourName(colour)}, {kNick, nick_}, {kName, name_}});
  }

  // Tab field 6 (the end marker) is taken but not used; the keys are never read,
  // so the fields must keep the order id, nickcolor, nick, name.
  void encode(TextView line, DatWriter& out) override {
    const TabFields f(line, kLine, kNpcEnd);
    out.i32(f.integer(kId));
    out.datString(f.value(kName));
    out.datString(f.value(kNick));
    out.u32(colourValue(f.value(kNickColor)));
  }

 private:
  Text name_;
  Text nick_;
};

}  // namespace

TableSpec npcNameTable() {
  return {"npcname-e", {.longestLine = 2 * kLongestDatStringText + kLineFrame}, makeSteps<NpcName>, nullptr, &kLine};
}

}  // namespace datcodec
