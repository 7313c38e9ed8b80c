#pragma once
// Numbers in text: the printf conversions the lines use, and the two reading rules.
#include <cstdint>

#include "core/Text.h"

namespace datcodec {

// "%d"
void appendInt(Text& out, int32_t value);
// "%08X"
void appendHex8(Text& out, uint32_t value);
// "%.<precision>f" in the C locale, except that a value exactly half way between
// two printable values is rounded away from zero (2.5 with "%.0f" gives 3).
void appendFixed(Text& out, double value, int precision);
// The same without the short way for usual values that appendFixed takes first
// (tests hold one against the other).
void appendFixedExact(Text& out, double value, int precision);

// Integer rule: leading white space, an optional sign, decimal digits up to the
// first other character; no digits give 0; the result wraps modulo 2^32.
int32_t parseInteger(TextView text);

// Told of each text that parseInteger reads as a number beyond the 32 bits it
// wraps to, on the thread that set it. lint sets one; the runs set none.
class IntegerWrapWatch {
 public:
  virtual ~IntegerWrapWatch() = default;
  virtual void wrapped(TextView text) = 0;
};
// Sets this thread's watch (nullptr: none) and returns the one before.
IntegerWrapWatch* watchIntegerWraps(IntegerWrapWatch* watch);

// Real rule: leading white space, then the longest prefix that reads as a
// decimal floating-point number in the C locale; no number gives 0.
double parseReal(TextView text);

}  // namespace datcodec
