#pragma once
// Record lines are written from the tables' own printf-style formats, so that a
// table unit carries its line exactly as the format reads. A table formats
// over its line description, naming the field of each value:
//   formatLine(line, kLine, {{kId, id}, {kName, name}});
// Conversions: %d (int32), %s (text), %f, %.0f, %.2f (real), %08X (32-bit); %% is "%".
#include <cstdint>
#include <initializer_list>

#include "core/LineLayout.h"
#include "core/Text.h"

namespace datcodec {

class FormatArg {
 public:
  enum class Kind { Int, Real, Text };
  FormatArg(int32_t v) : kind_(Kind::Int), int_(v) {}                       // NOLINT
  FormatArg(uint32_t v) : kind_(Kind::Int), int_(static_cast<int32_t>(v)) {}  // NOLINT
  FormatArg(double v) : kind_(Kind::Real), real_(v) {}                       // NOLINT
  FormatArg(float v) : kind_(Kind::Real), real_(v) {}                        // NOLINT: widened to double
  FormatArg(TextView v) : kind_(Kind::Text), text_(v) {}                     // NOLINT
  FormatArg(const Text& v) : kind_(Kind::Text), text_(v) {}                  // NOLINT
  FormatArg(const char16_t* v) : kind_(Kind::Text), text_(v) {}              // NOLINT

  Kind kind() const { return kind_; }
  int32_t integer() const { return int_; }
  double real() const { return real_; }
  TextView text() const { return text_; }

 private:
  Kind kind_;
  int32_t int_ = 0;
  double real_ = 0;
  TextView text_;
};

// A value and the tab field it belongs to: {ObjectId, head.objectId}.
struct FieldArg {
  int field;
  FormatArg value;
};

// Appends the formatted text to `out`. A conversion that does not match its
// argument, or a missing argument, is a programming error and throws std::logic_error.
void formatLine(Text& out, TextView format, std::initializer_list<FormatArg> args);
// The same over a table's line: each value must name the tab field whose
// conversion it fills, else std::logic_error.
void formatLine(Text& out, const LineLayout& line, std::initializer_list<FieldArg> args);

}  // namespace datcodec
