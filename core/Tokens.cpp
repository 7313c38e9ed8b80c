#include "core/Tokens.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "core/LineLayout.h"
#include "core/Numbers.h"

namespace datcodec {
int tabFieldAt(TextView line, const char16_t* at) {
  if (at == nullptr || at < line.data() || at >= line.data() + line.size()) return 0;
  TokenCursor cursor(line, kTabDelims);
  for (int k = 1;; ++k) {
    const TextView field = cursor.next();
    if (cursor.ended()) return 0;
    if (at >= field.data() && at <= field.data() + field.size()) return k;
  }
}

void TokenCursor::throwEnded() const {
  if (field_ == 0) throw LineError(0, "the line has too few tab fields");
  throw LineError(field_, "tab field " + std::to_string(field_) + " has too few values");
}

namespace {

// Bit j set where unit j of the eight from `p` is a tab, for the first `n` (at most 8).
unsigned tabBits(const char16_t* p, size_t n) {
#ifdef DATCODEC_SSE2
  if (n == 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i tabs = _mm_cmpeq_epi16(units, _mm_set1_epi16(u'\t'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(tabs, _mm_setzero_si128())));
  }
#endif
  unsigned bits = 0;
  for (size_t j = 0; j < n; ++j) bits |= static_cast<unsigned>(p[j] == u'\t') << j;
  return bits;
}

}  // namespace

TabFields::TabFields(TextView line, int count) : count_(count) {
  if (count < 1 || count > kMaxFields) throw std::logic_error("tab field count out of range");
  // A tokeniser under the tab alone, over one mask of tabs per eight units:
  // runs of tabs collapse, tabs at the start are skipped.
  const char16_t* const begin = line.data();
  const size_t size = line.size();
  int present = 0;
  bool inField = false;
  size_t start = 0;  // of the field in progress
  for (size_t block = 0; block < size && present < count; block += 8) {
    const size_t n = std::min<size_t>(8, size - block);
    const unsigned valid = (1u << n) - 1;
    const unsigned tabs = tabBits(begin + block, n);
    unsigned from = 0;  // units of the block before it are taken
    for (;;) {
      const unsigned ahead = valid & (~0u << from);
      if (!inField) {
        const unsigned others = ~tabs & ahead;
        if (others == 0) break;
        from = static_cast<unsigned>(std::countr_zero(others));
        start = block + from;
        inField = true;
      } else {
        const unsigned ends = tabs & ahead;
        if (ends == 0) break;
        from = static_cast<unsigned>(std::countr_zero(ends));
        fields_[static_cast<size_t>(++present)] = TextView(begin + start, block + from - start);
        inField = false;
        if (present == count) break;
      }
    }
  }
  if (inField && present < count) fields_[static_cast<size_t>(++present)] = TextView(begin + start, size - start);
  // After the last field comes the end token, empty; a field asked for after it is missing.
  if (present + 1 < count) {
    throw LineError(present + 1, "tab field " + std::to_string(present + 1) + " is missing (the line has " +
                                     std::to_string(present) + " tab fields, " + std::to_string(count - 1) +
                                     " are needed)");
  }
}

int TabFields::valueCount(int k, Delims delims) const {
  TokenCursor cursor = tokens(k, delims);
  cursor.next();  // the key
  int count = 0;
  for (cursor.next(); !cursor.ended(); cursor.next()) ++count;
  return count;
}

void TabFields::throwNoRow() { throw std::logic_error("tab field without a row"); }

int32_t TabFields::integer(int k, Delims delims) const { return parseInteger(value(k, delims)); }

double TabFields::real(int k, Delims delims) const { return parseReal(value(k, delims)); }

}  // namespace datcodec
