#pragma once
// A 32-bit integer to and from text, in one of two forms: binary (32 characters
// "0"/"1", the most significant bit first) and hexadecimal ("%08X").
#include <cstdint>

#include "core/Text.h"

namespace datcodec {

enum IntTextMode : int {
  kIntTextBinary = 0,
  kIntTextHex = 1,
};

enum IntTextDirection : int {
  kTextToInt = 0,
  kIntToText = 1,
};

// kIntToText: `value` into `text` (replacing it); kTextToInt: `text` into
// `value`. Any mode other than the two above does nothing. It cannot fail.
//
// Reading binary: every character shifts the value one bit left, and a "1" adds
// one; so a short text fills the low bits and of a long one only the last 32
// characters count. Reading hexadecimal: every character multiplies the value
// by 16 and adds its code minus 48 for "0" to "9" and its code minus 55 for any
// other character (so only "A" to "F" give their hexadecimal digit); digits
// beyond the eighth push the leading ones out. Both wrap in 32 bits.
void ConvertIntText(IntTextDirection direction, IntTextMode mode, int32_t& value, Text& text);

}  // namespace datcodec
