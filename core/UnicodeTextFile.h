#pragma once
// The text side of a table, one class for each direction.
//
// CUnicodeTextFile reads a text file line by line. The byte order mark decides
// the encoding (FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8); a file without
// one is 8-bit text whose byte b is the character U+00bb.
//
// UnicodeTextWriter writes one: UTF-16LE, with the byte order mark FF FE before
// the first write (a file never written to stays empty), the text as it stands.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "core/Files.h"
#include "core/Text.h"

namespace datcodec {

class CUnicodeTextFile {
 public:
  enum class Encoding { Ansi8, Utf16LE, Utf16BE, Utf8 };

  // The size of the read buffer: lines longer than it make it grow, and a
  // smaller file gets a buffer of its own size.
  static constexpr size_t kBufferSize = 1 << 18;

  // The longest line read unless setLongestLine() says otherwise, in UTF-16
  // units: 64 MiB of UTF-16 text.
  static constexpr size_t kLongestLine = kLongestText;

  explicit CUnicodeTextFile(size_t bufferSize = kBufferSize) : bufferSize_(bufferSize) {}
  CUnicodeTextFile(const CUnicodeTextFile&) = delete;
  CUnicodeTextFile& operator=(const CUnicodeTextFile&) = delete;

  // Opens `name` in `folder` and looks at its byte order mark; false when the
  // file cannot be opened.
  bool Open(Folder& folder, std::string_view name);

  // One line without its line end (LF, or CR LF); false at the end of the file.
  // A line longer than the longest line throws LineError, and the buffer never
  // grows beyond the length of a line that is not (a longer one is measured,
  // not held), whatever the file holds.
  bool ReadString(Text& line);
  // The longest line ReadString() accepts, in UTF-16 units.
  void setLongestLine(size_t units) { longestLine_ = units; }

  // Byte offsets in the file.
  uint64_t GetPosition() const { return in_ ? bufferOffset_ + at_ : 0; }
  uint64_t GetLength() const { return in_ ? in_->size() : 0; }
  void Close() { in_.reset(); }

  Encoding encoding() const { return encoding_; }

  // Whether an 8-bit file (one without a byte order mark) is valid UTF-8 that
  // holds characters beyond ASCII: text saved as UTF-8 without a mark, whose
  // characters the 8-bit reading gets wrong. Reads the whole file once, apart
  // from the lines; false for files with a mark.
  bool isUtf8WithoutMark();

 private:
  bool wide() const { return encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE; }
  bool fillBuffer();
  // The length in bytes of the line that fills the buffer, up to and with its
  // LF or to the end of the file, read on through a small chunk; beyond
  // `longest` it stops counting and returns more than `longest`.
  uint64_t measureLine(size_t longest) const;
  // The end of a line in bytes [from, end), `from` being a line's start or a
  // whole number of units after it: just past its LF when found, else where
  // the search stopped (`end`, or a unit whose second byte is not there yet).
  struct LineFeed {
    size_t at;
    bool found;
  };
  LineFeed findLineFeed(const unsigned char* bytes, size_t from, size_t end) const;
  LineError tooLong() const;

  size_t bufferSize_;
  size_t longestLine_ = kLongestLine;
  Encoding encoding_ = Encoding::Ansi8;
  std::unique_ptr<InputFile> in_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
};

class UnicodeTextWriter {
 public:
  // Creates the output for `name` in `folder`; false when it cannot be created.
  bool create(Folder& folder, std::string_view name);
  // Writes the text as it stands, without adding a line end.
  void writeString(TextView text);
  // Puts the file in its target's place. A writer destroyed without commit()
  // leaves the target as it was.
  void commit();

 private:
  std::unique_ptr<BufferedOutput> out_;
  std::vector<unsigned char> encoded_;
};

}  // namespace datcodec
