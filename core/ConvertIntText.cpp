#include "core/ConvertIntText.h"

#include "core/Numbers.h"

namespace datcodec {

void ConvertIntText(IntTextDirection direction, IntTextMode mode, int32_t& value, Text& text) {
  if (mode != kIntTextBinary && mode != kIntTextHex) return;
  if (direction != kTextToInt) {
    text.clear();
    const auto bits = static_cast<uint32_t>(value);
    if (mode == kIntTextHex) {
      appendHex8(text, bits);
      return;
    }
    text.resize(32);
    for (int i = 0; i < 32; ++i) text[static_cast<size_t>(31 - i)] = ((bits >> i) & 1u) != 0 ? u'1' : u'0';
    return;
  }
  uint32_t v = 0;
  for (const char16_t c : text) {
    if (mode == kIntTextHex) {
      const uint32_t digit = c >= u'0' && c <= u'9' ? uint32_t{c} - 48u : uint32_t{c} - 55u;
      v = v * 16u + digit;
    } else {
      v = (v << 1) | (c == u'1' ? 1u : 0u);
    }
  }
  value = static_cast<int32_t>(v);
}

}  // namespace datcodec
