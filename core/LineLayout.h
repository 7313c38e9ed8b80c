#pragma once
// A table's record line described once: its tab fields in line order, each with
// its key, the kind of value it shows and the delimiters that take it apart,
// beside the line's format, which stays as the line reads:
//
//   enum Field { kServerNameBegin = 1, kId, kName, kDesc, kServerNameEnd };
//   constexpr LineField kFields[] = {
//       {kServerNameBegin, u"server_name_begin", ValueKind::Marker},
//       {kId, u"id", ValueKind::Integer},
//       ...
//   };
//   constexpr LineLayout kLine{u"server_name_begin\tid=%d\tname=[%s]\t...\r\n", kFields};
//   static_assert(kLine.check());
//
// check() holds at compile time only when the rows are numbered 1, 2, ... in
// order, the format has one tab field for each row, each field of the format
// opens with its row's key followed by "=" or " = " (a marker is its key
// alone), and its conversions suit the row's kind. The decoding step names the
// field of each value it formats and the encoding step names the field it
// takes, both by the same enumeration, so a value cannot move to another field
// without a failing check.
#include <span>
#include <string_view>

#include "core/Text.h"
#include "core/Tokens.h"

namespace datcodec {

enum class ValueKind {
  Marker,    // the begin or end word of the line, no key and no value
  Constant,  // key=value where the value is the same on every line ("object_name=[]")
  Integer,   // %d or %08X conversions
  Real,      // %f, %.0f or %.2f conversions
  Text,      // %s conversions: strings, names, lists and mixed fields
};

struct LineField {
  int field;                     // the tab field, from 1
  std::u16string_view key;       // "object_id"; for a marker the marker word
  ValueKind kind;
  Delims delims = kValueDelims;  // how encoding takes its value apart
};

struct LineLayout {
  std::u16string_view format;
  std::span<const LineField> fields;

  // The number of tab fields of the line.
  constexpr int count() const { return static_cast<int>(fields.size()); }
  // The row of tab field k (1-based).
  constexpr const LineField& operator[](int k) const { return fields[static_cast<size_t>(k - 1)]; }

  // True, or throws the text of what disagrees (in a static_assert, a failing build).
  constexpr bool check() const;
};

namespace line_layout_detail {

// The conversions at the start of `rest` ("%d..."): their length, 0 for none.
constexpr size_t conversionLength(std::u16string_view rest, ValueKind kind) {
  if (rest.starts_with(u"%%")) return 0;
  const bool integer = rest.starts_with(u"%d") || rest.starts_with(u"%08X");
  const bool real = rest.starts_with(u"%f") || rest.starts_with(u"%.0f") || rest.starts_with(u"%.2f");
  const bool text = rest.starts_with(u"%s");
  if (!integer && !real && !text) throw "unknown conversion in a line format";
  if ((integer && kind != ValueKind::Integer) || (real && kind != ValueKind::Real) ||
      (text && kind != ValueKind::Text)) {
    throw "a conversion does not suit the kind of its field";
  }
  return rest.starts_with(u"%08X") || rest.starts_with(u"%.0f") || rest.starts_with(u"%.2f") ? 4 : 2;
}

}  // namespace line_layout_detail

constexpr bool LineLayout::check() const {
  std::u16string_view rest = format;
  if (rest.ends_with(u"\r\n")) rest.remove_suffix(2);
  int k = 0;
  for (const LineField& row : fields) {
    ++k;
    if (row.field != k) throw "the rows of a line are not numbered 1, 2, ... in order";
    const size_t tab = rest.find(u'\t');
    std::u16string_view text = rest.substr(0, tab);
    rest = tab == std::u16string_view::npos ? std::u16string_view() : rest.substr(tab + 1);
    if (tab == std::u16string_view::npos && k < count()) throw "the format has fewer tab fields than the line has rows";
    if (!text.starts_with(row.key)) throw "a field of the format does not open with its key";
    text.remove_prefix(row.key.size());
    if (row.kind == ValueKind::Marker) {
      if (!text.empty()) throw "a marker field holds more than its word";
      continue;
    }
    if (text.starts_with(u"=")) {
      text.remove_prefix(1);
    } else if (text.starts_with(u" = ")) {
      text.remove_prefix(3);
    } else {
      throw "a key is not followed by =";
    }
    int conversions = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'%') continue;
      const size_t length = line_layout_detail::conversionLength(text.substr(i), row.kind);
      if (length == 0) {
        ++i;  // "%%"
        continue;
      }
      ++conversions;
      i += length - 1;
    }
    if ((row.kind == ValueKind::Constant) != (conversions == 0)) {
      throw "a constant field holds a conversion, or a value field none";
    }
  }
  if (!rest.empty()) throw "the format has more tab fields than the line has rows";
  return true;
}

inline Delims TabFields::fieldDelims(int k) const {
  if (layout_ == nullptr || k < 1 || k > layout_->count()) throwNoRow();
  return (*layout_)[k].delims;
}

}  // namespace datcodec
