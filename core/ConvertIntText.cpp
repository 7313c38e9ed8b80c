/*
 * Converts a 32-bit value to or from binary or hexadecimal text; where SSE2 is built in, binary
 * text is read eight characters a step and the loop below finishes the rest one character at a
 * time.
 */
#include "core/ConvertIntText.h"

#include <array>

#include "core/Numbers.h"
#include "core/Simd.h"

namespace datcodec {
namespace {

// Each byte with its bits in the opposite order.
constexpr std::array<uint8_t, 256> kReversedByte = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    table[b] = static_cast<uint8_t>(r);
  }
  return table;
}();

}  // namespace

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
    // Bit i lands at index 31 - i, so 5 gives twenty-nine "0" then "101".
    for (int i = 0; i < 32; ++i) text[static_cast<size_t>(31 - i)] = ((bits >> i) & 1u) != 0 ? u'1' : u'0';
    return;
  }
  uint32_t v = 0;
  size_t i = 0;
#ifdef DATCODEC_SSE2
  if (mode == kIntTextBinary) {
    // Eight digits a step: a bit per unit that is "1", first unit highest.
    const __m128i one = _mm_set1_epi16(u'1');
    // Each whole step shifts v left by 8, the same as eight one-digit steps of the loop below,
    // which then takes the leftover tail.
    for (; text.size() - i >= 8; i += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i ones = _mm_cmpeq_epi16(units, one);
      // Packing turns each unit's all-ones mask into the byte 0xFF, so movemask bit k is unit k;
      // reversing puts the first unit highest, so "10000000" gives 0x01, reversed 0x80.
      const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ones, _mm_setzero_si128())));
      v = (v << 8) | kReversedByte[bits];
    }
  }
#endif
  for (const char16_t c : TextView(text).substr(i)) {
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
