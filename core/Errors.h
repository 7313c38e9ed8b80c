#pragma once
// Problems that end a run. The run boundary catches them, reports them once and
// discards the unfinished output.
#include <stdexcept>
#include <string>

namespace datcodec {

// The binary file does not hold what its layout needs (data runs into the
// trailer, an impossible count or length). Reported as the table's format message.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

// A text line lacks something the table needs, or holds a value the binary
// format cannot carry. `field` is the tab field (from 1) that the text already
// names, else 0; `at` points into the line at the value concerned, when known,
// so that the run can name its tab field.
class LineError : public std::runtime_error {
 public:
  LineError(int field, const std::string& what, const char16_t* at = nullptr)
      : std::runtime_error(what), field_(field), at_(at) {}
  int field() const { return field_; }
  const char16_t* at() const { return at_; }

 private:
  int field_;
  const char16_t* at_;
};

// The platform failed to read or write a file.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace datcodec
