/*
 * Helpers for UTF-16 text. They include a unit search that checks eight units a step with SSE2
 * when built with it and then finishes one unit at a time. Other helpers collapse " = " to "=" and
 * widen ASCII. The conversions between UTF-16 and UTF-8 turn ill-formed input into U+FFFD.
 */
#include "core/Text.h"

#include <algorithm>
#include <bit>

#include "core/Simd.h"

namespace datcodec {

const char16_t* findUnit(const char16_t* p, const char16_t* end, char16_t c) {
#ifdef DATCODEC_SSE2
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; end - p >= 8; p += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A matching unit gives two set mask bits: a match at unit 3 sets bits 6 and 7, and 6 / 2
    // gives 3.
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask)) / 2;
  }
#endif
  // Takes the units left over after the vector steps, or every unit without SSE2.
  for (; p < end; ++p) {
    if (*p == c) return p;
  }
  return end;
}

void collapseSpacedEquals(TextView text, Text& out) {
  // The result is never longer than the text: written in place of a buffer of
  // the text's size, then cut to its length.
  out.resize(text.size());
  char16_t* to = out.data();
  const char16_t* const begin = text.data();
  const char16_t* const end = begin + text.size();
  const char16_t* copied = begin;  // text before it is in `out`
  // An "=" at `at` takes part when a blank stands on either side of it and the
  // blank before it was not taken by the " = " before.
  for (const char16_t* at = begin + 1; at < end; ++at) {
    at = findUnit(at, end, u'=');
    // An "=" in the last unit has no blank after it, and none after it can either.
    if (at + 1 >= end) break;
    // In "a = = b" the first " = " takes the blank at index 3, so the "=" at index 4 is skipped
    // and the result is "a== b".
    if (at[-1] != u' ' || at[1] != u' ' || at - 1 < copied) continue;
    const size_t n = static_cast<size_t>(at - 1 - copied);
    std::copy_n(copied, n, to);
    to += n;
    *to++ = u'=';
    copied = at + 2;
  }
  to = std::copy(copied, end, to);
  out.resize(static_cast<size_t>(to - out.data()));
}

Text widen(std::string_view ascii) {
  Text out;
  appendAscii(out, ascii);
  return out;
}

void appendAscii(Text& out, std::string_view ascii) {
  const size_t at = out.size();
  out.resize(at + ascii.size());
  // Casting to unsigned char first maps bytes from 0x80 up to U+0080–U+00FF rather than
  // sign-extending them.
  for (size_t i = 0; i < ascii.size(); ++i) out[at + i] = static_cast<unsigned char>(ascii[i]);
}

std::string toUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

Text fromUtf8(std::string_view s) {
  Text out;
  fromUtf8(s, out);
  return out;
}

void fromUtf8(std::string_view s, Text& out) {
  out.clear();
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // A byte that starts no sequence (a continuation byte, or F8–FF) keeps U+FFFD and a length of
    // one.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    size_t need = 0;
    uint32_t min = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      need = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      need = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      need = 3, cp = b & 0x07, min = 0x10000;
    }
    if (need > 0) {
      // The test checks that every continuation byte the lead byte asks for is present before any
      // is read.
      bool ok = i + need < s.size();
      for (size_t k = 1; ok && k <= need; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (c & 0x3F);
      }
      // Overlong forms, values above 0x10FFFF and surrogates are refused: C0 80 gives 0, below
      // 0x80, so only C0 becomes U+FFFD and the 80 becomes another.
      if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        len = need + 1;
      } else {
        cp = 0xFFFD;
        len = 1;
      }
    }
    // A value above the BMP is split into a high and a low surrogate.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
}

}  // namespace datcodec
