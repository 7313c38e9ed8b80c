#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <limits>
#include <string>

namespace datcodec {
namespace {

bool isCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Widens ASCII digits onto the end of the text.
void appendChars(Text& out, const char* begin, const char* end) {
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(end - begin));
  char16_t* to = out.data() + at;
  for (; begin < end; ++begin) *to++ = static_cast<unsigned char>(*begin);
}

// True when `value` lies exactly half way between two values printable with
// `precision` decimals: value * 10^p has a fractional part of exactly one half.
// For a binary value that means value * 2^(p+1) is an odd integer.
bool isExactTie(double value, int precision) {
  if (!std::isfinite(value)) return false;
  const double scaled = std::ldexp(value, precision + 1);
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return false;
  if (scaled != std::trunc(scaled)) return false;
  return std::fmod(std::fabs(scaled), 2.0) == 1.0;
}

// For a decimal numeral that from_chars found out of range: whether it is too
// large (the C library gives infinity) rather than too small (zero). Only the
// position of its first non-zero digit and its exponent matter, as it is
// hundreds of decimal places away from 1 either way.
bool beyondLargest(const char* p, const char* end) {
  int64_t magnitude = 0;  // the power of ten of the first non-zero digit, plus one
  bool seenNonZero = false;
  bool afterPoint = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!seenNonZero && *p == '0') {
      if (afterPoint) --magnitude;
    } else {
      seenNonZero = true;
      if (!afterPoint) ++magnitude;
    }
  }
  int64_t exponent = 0;
  if (p < end) {
    ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1 << 30);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

void appendInt(Text& out, int32_t value) {
  char16_t digits[11];
  char16_t* const end = digits + std::size(digits);
  char16_t* p = end;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  out.append(p, static_cast<size_t>(end - p));
}

void appendHex8(Text& out, uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const size_t at = out.size();
  out.resize(at + 8);
  for (int i = 7; i >= 0; --i) {
    out[at + static_cast<size_t>(i)] = static_cast<char16_t>(kDigits[value & 0xF]);
    value >>= 4;
  }
}

namespace {

// %.0f and %.2f of a value below 10^15 where a long double holds 64 bits of
// significand: the value times 1 or 100 needs at most 53 + 5 of them, so the
// product, its whole part and its fraction are exact, and so is the rounding
// (half way rounds away from zero). False where it does not apply.
bool appendShortFixed(Text& out, double value, int precision) {
  if constexpr (std::numeric_limits<long double>::digits < 64) {
    return false;
  } else {
    if (precision != 0 && precision != 2) return false;
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15)) return false;  // NaN too
    const long double scaled = static_cast<long double>(magnitude) * (precision == 2 ? 100.0L : 1.0L);
    const long double whole = std::floor(scaled);
    const auto rounded = static_cast<uint64_t>(whole) + (scaled - whole >= 0.5L ? 1u : 0u);
    char16_t digits[24];
    char16_t* const end = digits + std::size(digits);
    char16_t* p = end;
    uint64_t left = rounded;
    if (precision == 2) {
      *--p = static_cast<char16_t>(u'0' + left % 10u);
      left /= 10u;
      *--p = static_cast<char16_t>(u'0' + left % 10u);
      left /= 10u;
      *--p = u'.';
    }
    do {
      *--p = static_cast<char16_t>(u'0' + left % 10u);
      left /= 10u;
    } while (left != 0);
    if (std::signbit(value)) *--p = u'-';
    out.append(p, static_cast<size_t>(end - p));
    return true;
  }
}

}  // namespace

void appendFixed(Text& out, double value, int precision) {
  if (appendShortFixed(out, value, precision)) return;
  appendFixedExact(out, value, precision);
}

void appendFixedExact(Text& out, double value, int precision) {
  char buf[400];
  if (isExactTie(value, precision)) {
    // A tie has exactly one decimal more, a 5: its digits without that 5,
    // counted up by one in the last place, are the value rounded away from zero.
    buf[0] = '0';  // room for a carry out of the first digit
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, precision + 1);
    if (res.ec != std::errc()) return;
    char* end = res.ptr - 1;  // without the 5
    if (precision == 0) --end;  // nor the point before it
    char* digit = end - 1;
    for (; *digit == '9' || *digit == '.'; --digit) {
      if (*digit == '9') *digit = '0';
    }
    ++*digit;
    if (std::signbit(value)) out.push_back(u'-');
    appendChars(out, buf[0] == '0' ? buf + 1 : buf, end);
    return;
  }
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  if (res.ec == std::errc()) appendChars(out, buf, res.ptr);
}

namespace {
thread_local IntegerWrapWatch* integerWrapWatch = nullptr;

// Whether the digits from `first` to `end` and the sign make a number beyond
// -2^31 to 2^31 - 1.
bool beyond32Bits(TextView text, size_t first, size_t end, bool negative) {
  while (first < end && text[first] == u'0') ++first;
  if (end - first > 10) return true;
  uint64_t magnitude = 0;
  for (size_t i = first; i < end; ++i) magnitude = magnitude * 10u + static_cast<uint64_t>(text[i] - u'0');
  return magnitude > (negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1);
}
}  // namespace

IntegerWrapWatch* watchIntegerWraps(IntegerWrapWatch* watch) {
  IntegerWrapWatch* before = integerWrapWatch;
  integerWrapWatch = watch;
  return before;
}

int32_t parseInteger(TextView text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const size_t first = i;
  uint32_t value = 0;
  while (i < text.size() && isDigit(text[i])) value = value * 10u + static_cast<uint32_t>(text[i++] - u'0');
  // Ten digits or more may not fit: only then is the watch asked about.
  if (i - first > 9 && integerWrapWatch != nullptr && beyond32Bits(text, first, i, negative)) {
    integerWrapWatch->wrapped(text);
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual numeral, digits with at most one point and no exponent, of up to 15
// digits in all: its digits make an integer below 2^53 and its decimals a power
// of ten up to 10^15, both exact in a double, so their quotient is the correctly
// rounded value, as reading the numeral in full gives. False for anything else
// (an exponent, more digits, no digit, inf, nan), which is read in full.
bool readShortDecimal(TextView text, size_t i, double& value) {
  uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isDigit(c)) {
      digits = digits * 10u + static_cast<uint64_t>(c - u'0');
      ++count;
      decimals += point ? 1 : 0;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      if (c == u'e' || c == u'E') return false;
      break;
    }
  }
  if (count == 0 || count > 15) return false;
  value = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  return true;
}

}  // namespace

double parseReal(TextView text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (double value = 0.0; readShortDecimal(text, i, value)) return negative ? -value : value;
  // The candidate runs to the first blank, the first sign that does not follow
  // an exponent letter, or the first character beyond ASCII.
  size_t end = i;
  while (end < text.size() && text[end] < 0x80) {
    const char16_t c = text[end];
    if (c == u' ' || c == u'\t') break;
    if ((c == u'+' || c == u'-') && !(end > i && (text[end - 1] == u'e' || text[end - 1] == u'E'))) break;
    ++end;
  }
  // Short candidates, the usual case, stay on the stack; a long numeral is read in full.
  const size_t n = end - i;
  char small[128];
  std::string large;
  char* buf = small;
  if (n + 1 > sizeof small) {
    large.resize(n + 1);
    buf = large.data();
  }
  for (size_t k = 0; k < n; ++k) buf[k] = static_cast<char>(text[i + k]);
  buf[n] = '\0';
  double value = 0.0;
  const auto res = std::from_chars(buf, buf + n, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone where the C library gives infinity, or
    // zero for a value below half the smallest subnormal (subnormals themselves
    // are in range).
    value = beyondLargest(buf, res.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (res.ec != std::errc()) {
    return 0.0;  // no number: plus zero, whatever sign stood in front
  }
  return negative ? -value : value;
}

}  // namespace datcodec
