#include "core/Tokens.h"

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

TabFields::TabFields(TextView line, int count) : count_(count) {
  if (count < 1 || count > kMaxFields) throw std::logic_error("tab field count out of range");
  // A tokeniser under the tab alone, with the tab found eight units a step:
  // runs of tabs collapse, tabs at the start are skipped.
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  bool ended = false;
  int present = 0;
  for (int k = 1; k <= count; ++k) {
    if (ended) {
      throw LineError(present + 1, "tab field " + std::to_string(present + 1) + " is missing (the line has " +
                                       std::to_string(present) + " tab fields, " + std::to_string(count - 1) +
                                       " are needed)");
    }
    while (p < end && *p == u'\t') ++p;
    if (p >= end) {
      ended = true;
      fields_[static_cast<size_t>(k)] = {};
      continue;
    }
    const char16_t* tab = findUnit(p + 1, end, u'\t');
    fields_[static_cast<size_t>(k)] = TextView(p, static_cast<size_t>(tab - p));
    p = tab == end ? end : tab + 1;
    present = k;
  }
}

int TabFields::valueCount(int k, Delims delims) const {
  TokenCursor cursor = tokens(k, delims);
  cursor.next();  // the key
  int count = 0;
  for (cursor.next(); !cursor.ended(); cursor.next()) ++count;
  return count;
}

Delims TabFields::fieldDelims(int k) const {
  if (layout_ == nullptr || k < 1 || k > layout_->count()) throw std::logic_error("tab field without a row");
  return (*layout_)[k].delims;
}

int32_t TabFields::integer(int k, Delims delims) const { return parseInteger(value(k, delims)); }

double TabFields::real(int k, Delims delims) const { return parseReal(value(k, delims)); }

}  // namespace datcodec
