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
// format cannot carry. `field` is the tab field (from 1) when known, else 0.
class LineError : public std::runtime_error {
 public:
  LineError(int field, const std::string& what) : std::runtime_error(what), field_(field) {}
  int field() const { return field_; }

 private:
  int field_;
};

// The platform failed to read or write a file.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace datcodec
