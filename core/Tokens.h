#pragma once
// Taking a record line apart: tab fields, and tokens of a field under a set of
// delimiter characters. Runs of delimiters collapse, delimiters at the start are
// skipped, and asking for a token after the end was reported is an error that
// ends the run.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>


#include "core/Errors.h"
#include "core/Simd.h"
#include "core/Text.h"

namespace datcodec {

struct LineLayout;

// A set of ASCII delimiter characters, fixed at compile time: Delims("=[]{};").
// A set holds up to kMaxChars characters.
class Delims {
 public:
  static constexpr int kMaxChars = 8;

  consteval Delims(const char* chars) {  // NOLINT: implicit on purpose
    int count = 0;
    for (; *chars != '\0'; ++chars) {
      const unsigned c = static_cast<unsigned char>(*chars);
      if (c >= 128) throw "delimiters are ASCII";
      if (count == kMaxChars) throw "too many delimiters in one set";
      bits_[c / 64] |= uint64_t{1} << (c % 64);
      chars_[count++] = static_cast<char16_t>(c);
    }
    // The places left over repeat the first character, so that a search can
    // always compare with all of them.
    for (int i = count; i < kMaxChars; ++i) chars_[i] = chars_[0];
    count_ = count;
  }
  bool has(char16_t c) const { return c < 128 && ((bits_[c / 64] >> (c % 64)) & 1u) != 0; }

  // The first place from `from` on whose unit is a delimiter, or `end`;
  // eight units a step where the processor has the vector instructions for it.
  std::ptrdiff_t find(const char16_t* text, std::ptrdiff_t from, std::ptrdiff_t end) const {
#ifdef DATCODEC_SSE2
    if (end - from >= 8) {
      // Most sets have up to four characters: four comparisons a step do.
      from = count_ <= 4 ? findVector<4>(text, from, end) : findVector<kMaxChars>(text, from, end);
      if (end - from >= 8) return from;
    }
#endif
    while (from < end && !has(text[from])) ++from;
    return from;
  }

 private:
#ifdef DATCODEC_SSE2
  // As find, eight units a step while eight are left, comparing with the first
  // `kCompared` characters of the set: from where it stopped, which is a
  // delimiter when fewer than eight units are left after it.
  template <int kCompared>
  std::ptrdiff_t findVector(const char16_t* text, std::ptrdiff_t from, std::ptrdiff_t end) const {
    __m128i set[kCompared];
    for (int i = 0; i < kCompared; ++i) set[i] = _mm_set1_epi16(static_cast<short>(chars_[i]));
    do {
// Eight units are read only while eight are left; the compiler cannot always
// see that for short constant texts.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      __m128i hit = _mm_cmpeq_epi16(units, set[0]);
      for (int i = 1; i < kCompared; ++i) hit = _mm_or_si128(hit, _mm_cmpeq_epi16(units, set[i]));
      const int mask = _mm_movemask_epi8(hit);
      if (mask != 0) return from + std::countr_zero(static_cast<unsigned>(mask)) / 2;
      from += 8;
    } while (end - from >= 8);
    return from;
  }
#endif

  uint64_t bits_[2] = {0, 0};
  char16_t chars_[kMaxChars] = {};
  [[maybe_unused]] int count_ = 0;  // read only by the vector search
};

// The tab fields of a line.
inline constexpr Delims kTabDelims = "\t";
// A single value: "id=5", "name=[text]".
inline constexpr Delims kValueDelims = "=[]";
// Strings and lists: "icon={[a];[b]}".
inline constexpr Delims kStringDelims = "=[]{};";

// The tokeniser: one pass over one string. `field` names the tab field being
// split (0 for the line itself) so that an error can say where it happened.
class TokenCursor {
 public:
  TokenCursor(TextView text, Delims delims, int field = 0) : text_(text), delims_(delims), field_(field) {}

  // The next token, possibly empty; empty and ended() once the string is used up.
  // Asking again after that throws LineError.
  TextView next() {
    if (pos_ < 0) throwEnded();
    const auto len = static_cast<std::ptrdiff_t>(text_.size());
    const char16_t* text = text_.data();
    std::ptrdiff_t p = pos_;
    while (p < len && delims_.has(text[p])) ++p;
    if (p >= len) {
      pos_ = -1;
      return {};
    }
    const std::ptrdiff_t end = delims_.find(text, p + 1, len);
    pos_ = end + 1;
    return TextView(text + p, static_cast<size_t>(end - p));
  }
  bool ended() const { return pos_ < 0; }

 private:
  [[noreturn]] void throwEnded() const;

  TextView text_;
  Delims delims_;
  int field_;
  std::ptrdiff_t pos_ = 0;
};

// The tab fields of one record line, taken 1 to `count` in one pass, with the
// values of a field under a delimiter set (token 1 is the key, token 2 the value).
class TabFields {
 public:
  static constexpr int kMaxFields = 64;
  TabFields(TextView line, int count);
  // The same over a table's line: the calls without delimiters take a field
  // apart under the delimiters its row gives.
  TabFields(TextView line, const LineLayout& layout, int count) : TabFields(line, count) { layout_ = &layout; }

  // The whole text of tab field k (1-based); empty for the end token.
  TextView operator[](int k) const { return fields_[static_cast<size_t>(k)]; }
  int count() const { return count_; }

  // A tokeniser over tab field k, starting at its key.
  TokenCursor tokens(int k, Delims delims) const { return TokenCursor((*this)[k], delims, k); }
  // Token 2 of tab field k under `delims`.
  TextView value(int k, Delims delims) const {
    TokenCursor cursor = tokens(k, delims);
    cursor.next();
    return cursor.next();
  }
  int32_t integer(int k, Delims delims) const;
  // The number of tokens after the key of tab field k, up to the end token. A
  // field without a key ends the run, as asking for its first value would.
  int valueCount(int k, Delims delims) const;
  double real(int k, Delims delims) const;
  float real32(int k, Delims delims) const { return static_cast<float>(real(k, delims)); }

  // The same under the delimiters of tab field k's row (defined with the rows,
  // in core/LineLayout.h, so that it is inlined where a table takes its fields).
  inline Delims fieldDelims(int k) const;
  TokenCursor tokens(int k) const { return tokens(k, fieldDelims(k)); }
  TextView value(int k) const { return value(k, fieldDelims(k)); }
  int32_t integer(int k) const { return integer(k, fieldDelims(k)); }
  int valueCount(int k) const { return valueCount(k, fieldDelims(k)); }
  float real32(int k) const { return real32(k, fieldDelims(k)); }

 private:
  [[noreturn]] static void throwNoRow();

  std::array<TextView, kMaxFields + 1> fields_{};
  int count_;
  const LineLayout* layout_ = nullptr;
};

// The number (from 1) of the tab field of `line` that holds the character at
// `at`, or 0 when `at` is not inside one.
int tabFieldAt(TextView line, const char16_t* at);

}  // namespace datcodec
