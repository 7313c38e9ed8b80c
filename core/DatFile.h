#pragma once
// The binary side of a table: a buffered reader over the records (which ends
// where the trailer begins) and a buffered writer, both little-endian, with the
// two string forms of the tables.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/CodePage.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/Text.h"

namespace datcodec {

// The last 13 bytes of every table file: 12, "SafePackage", 0.
inline constexpr unsigned char kPackageTrailer[13] = {12,  'S', 'a', 'f', 'e', 'P', 'a',
                                                      'c', 'k', 'a', 'g', 'e', 0};

// Whether an empty SizedWideString is shown as the word "none" (and "none" stored empty).
enum class NoneRule { Apply, Off };

// Longest narrow DatString payload, terminator included: two length bytes hold 63 + 64 * 255.
inline constexpr size_t kMaxDatStringPayload = 16383;

class DatReader {
 public:
  // Reads [begin, end) of `file`; anything that needs a byte at or past `end`
  // throws FormatError.
  DatReader(const InputFile& file, uint64_t begin, uint64_t end, const CodePage& codePage);

  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint32_t u32() {
    unsigned char b[4];
    read(b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  uint8_t u8() {
    unsigned char b;
    read(&b, 1);
    return b;
  }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  float f32() {
    return std::bit_cast<float>(u32());
  }
  void read(void* dst, size_t n) {
    if (n <= available_) {
      std::memcpy(dst, buffer_.data() + at_, n);
      at_ += n;
      available_ -= n;
      return;
    }
    readSlow(dst, n);
  }
  uint64_t position() const { return position_ - available_; }
  uint64_t remaining() const { return end_ - position(); }

  // A DatString of either kind, replacing `out`.
  void datString(Text& out);
  // A SizedWideString, replacing `out`; with the none rule, a byte count of 0 reads "none".
  void sizedWideString(Text& out, NoneRule rule);
  // n bytes of the code page, converted up to the first zero byte, replacing `out`.
  void narrowText(size_t n, Text& out);
  // A SizedWideString whose byte count was already read. Memory follows the
  // text up to its first zero unit, not the byte count.
  void wideText(int32_t byteCount, Text& out);
  // Passes over n bytes without reading them.
  void skip(uint64_t n);

  // The text read for one record, in UTF-16 units, is counted from here on: a
  // record with more text than one line of a text file can hold is a format
  // error, so that memory stays bounded whatever counts the file gives.
  void startRecord() { recordText_ = 0; }
  // Counts `units` of text read for the record: the strings count their own,
  // and lists add what they put between their entries.
  void chargeText(size_t units) {
    recordText_ += units;
    if (recordText_ > kLongestText) throw FormatError("a record holds more text than a line can");
  }

  const CodePage& codePage() const { return codePage_; }
  // Whether narrow text held bytes the code page does not define since the last call.
  bool takeInvalidBytes() { return std::exchange(invalidBytes_, false); }

 private:
  void readSlow(void* dst, size_t n);
  void fill();

  const InputFile& file_;
  uint64_t end_;
  uint64_t position_;  // file offset just past the buffered bytes
  std::vector<unsigned char> buffer_;
  size_t at_ = 0;
  size_t available_ = 0;
  const CodePage& codePage_;
  std::string scratch_;
  bool invalidBytes_ = false;
  size_t recordText_ = 0;
};

class DatWriter {
 public:
  DatWriter(BufferedOutput& file, const CodePage& codePage) : file_(file), codePage_(codePage) {}

  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void u32(uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    file_.write(b, 4);
  }
  void u8(uint8_t v) { file_.write(&v, 1); }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void f32(float f) {
    u32(std::bit_cast<uint32_t>(f));
  }
  void write(const void* data, size_t n) { file_.write(data, n); }

  // Always the narrow kind. Throws LineError when the text is too long for it.
  void datString(TextView text);
  // With the none rule, "none" and the empty text are stored as byte count 0.
  void sizedWideString(TextView text, NoneRule rule);
  // Text converted to the code page, up to its first zero byte.
  const std::string& narrow(TextView text);

  uint64_t position() const { return file_.position(); }
  void patchU8(uint64_t at, uint8_t v) { file_.writeAt(at, &v, 1); }
  void patchI32(uint64_t at, int32_t v);

  const CodePage& codePage() const { return codePage_; }

 private:
  BufferedOutput& file_;
  const CodePage& codePage_;
  std::string scratch_;
};

}  // namespace datcodec
