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

TextView TokenCursor::next() {
  if (pos_ < 0) {
    if (field_ == 0) throw LineError(0, "the line has too few tab fields");
    throw LineError(field_, "tab field " + std::to_string(field_) + " has too few values");
  }
  const auto len = static_cast<std::ptrdiff_t>(text_.size());
  std::ptrdiff_t p = pos_;
  while (p < len && delims_.has(text_[static_cast<size_t>(p)])) ++p;
  if (p >= len) {
    pos_ = -1;
    return {};
  }
  std::ptrdiff_t end = p;
  while (end < len && !delims_.has(text_[static_cast<size_t>(end)])) ++end;
  pos_ = end + 1;
  return text_.substr(static_cast<size_t>(p), static_cast<size_t>(end - p));
}

TabFields::TabFields(TextView line, int count) : count_(count) {
  if (count < 1 || count > kMaxFields) throw std::logic_error("tab field count out of range");
  TokenCursor cursor(line, kTabDelims);
  int present = 0;
  for (int k = 1; k <= count; ++k) {
    if (cursor.ended()) {
      throw LineError(present + 1, "tab field " + std::to_string(present + 1) + " is missing (the line has " +
                                       std::to_string(present) + " tab fields, " + std::to_string(count - 1) +
                                       " are needed)");
    }
    fields_[static_cast<size_t>(k)] = cursor.next();
    if (!cursor.ended()) present = k;
  }
}

TextView TabFields::value(int k, Delims delims) const {
  TokenCursor cursor = tokens(k, delims);
  cursor.next();
  return cursor.next();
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
