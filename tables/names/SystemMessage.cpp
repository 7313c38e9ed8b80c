// systemmsg-e: system messages with their group, colour and sound.
//
// Record, in file order: id (int32), a fixed word 1 (int32, not shown),
// message (DatString), group (int32, shown by its msg_group name), colour
// (32-bit, shown as eight hexadecimal digits), sound and c3_attr1 (short
// strings: one length byte counting the bytes that follow, terminator
// included, then the text in the code page). The line order is id, group,
// colour, sound, message, c3_attr1.
#include <string>

#include "core/ConvertIntText.h"
#include "core/Enums.h"
#include "core/LineFormat.h"
#include "core/Tokens.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

// The longest text a short string holds: its length byte also counts the zero byte.
constexpr size_t kMaxShortString = 254;

enum Field { kMsgBegin = 1, kId, kGroup, kColor, kSound, kMsg, kC3Attr1, kMsgEnd };
constexpr LineField kFields[] = {
    {kMsgBegin, u"msg_begin", ValueKind::Marker},
    {kId, u"id", ValueKind::Integer},
    {kGroup, u"group", ValueKind::Text},
    {kColor, u"color", ValueKind::Integer},
    {kSound, u"sound", ValueKind::Text, kStringDelims},
    {kMsg, u"msg", ValueKind::Text},
    {kC3Attr1, u"c3_attr1", ValueKind::Text, kStringDelims},
    {kMsgEnd, u"msg_end", ValueKind::Marker},
};
constexpr LineLayout kLine{
    u"msg_begin\tid=%d\tgroup=[%s]\tcolor=[%08X]\tsound=[%s]\tmsg=[%s]\tc3_attr1=[%s]\tmsg_end\r\n", kFields};
static_assert(kLine.check());

class SystemMessage final : public TableSteps {
 public:
  using TableSteps::TableSteps;

  void decode(DatReader& in, Text& line) override {
    const int32_t id = in.i32();
    in.i32();  // the fixed word
    in.datString(message_);
    int32_t group = in.i32();
    const uint32_t colour = in.u32();
    in.narrowText(in.u8(), sound_);
    in.narrowText(in.u8(), attr_);
    groupName_.clear();
    LookupEnum(kValueToName, kEnumMsgGroup, group, groupName_, context().reporter);
    formatLine(
        line, kLine,
        {{kId, id}, {kGroup, groupName_}, {kColor, colour}, {kSound, sound_}, {kMsg, message_}, {kC3Attr1, attr_}});
  }

  // The end marker may be missing. An unknown group name writes 0.
  void encode(TextView line, DatWriter& out) override {
    // Every value is taken before anything is looked up or written, so a line
    // that lacks a field ends the run before any message about its group.
    const TabFields f(line, kLine, kMsgEnd);
    const int32_t id = f.integer(kId);
    groupName_.assign(f.value(kGroup));
    colourText_.assign(f.value(kColor));
    const TextView sound = f.value(kSound);
    const TextView message = f.value(kMsg);
    const TextView attr = f.value(kC3Attr1);
    out.i32(id);
    out.i32(1);
    out.datString(message);
    int32_t group = 0;
    LookupEnum(kNameToValue, kEnumMsgGroup, group, groupName_, context().reporter);
    out.i32(group);
    int32_t colour = 0;
    ConvertIntText(kTextToInt, kIntTextHex, colour, colourText_);
    out.i32(colour);
    writeShortString(sound, out);
    writeShortString(attr, out);
  }

 private:
  // Empty: the single byte 0. Else the length k + 1, the k bytes and a zero byte.
  static void writeShortString(TextView text, DatWriter& out) {
    const std::string& bytes = out.narrow(text);
    if (bytes.empty()) {
      out.u8(0);
      return;
    }
    if (bytes.size() > kMaxShortString) {
      throw LineError(0, "a text of " + std::to_string(bytes.size()) +
                             " bytes in the code page is longer than a short string holds (" +
                             std::to_string(kMaxShortString) + " bytes)",
                      text.data());
    }
    out.u8(static_cast<uint8_t>(bytes.size() + 1));
    out.write(bytes.data(), bytes.size() + 1);  // the text and its zero byte
  }

  Text message_;
  Text sound_;
  Text attr_;
  Text groupName_;
  Text colourText_;
};

}  // namespace

TableSpec systemMessageTable() {
  return {"systemmsg-e", {.longestLine = kLongestDatStringText + kLineFrame}, makeSteps<SystemMessage>,
          "the fixed word (1)", &kLine};
}

}  // namespace datcodec
