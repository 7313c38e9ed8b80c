#pragma once
// The text side of a table: UTF-16LE with one byte order mark when written;
// when read, the mark decides (FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8),
// and a file without one is 8-bit text whose byte b is the character U+00bb.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Files.h"
#include "core/Text.h"

namespace datcodec {

class CUnicodeTextFile {
 public:
  // Open options. A file opened with modeCreate | modeWrite is written to a
  // temporary file that replaces the target when Close() is called.
  enum OpenFlags : uint32_t {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeCreate = 0x0002,
    shareDenyWrite = 0x0004,
    typeText = 0x0008,
    typeBinary = 0x0010,
    UnicodeWrite = 0x20000,
  };
  enum class Encoding { Ansi8, Utf16LE, Utf16BE, Utf8 };

  CUnicodeTextFile() = default;
  CUnicodeTextFile(const CUnicodeTextFile&) = delete;
  CUnicodeTextFile& operator=(const CUnicodeTextFile&) = delete;

  bool Open(const std::filesystem::path& path, uint32_t mode);

  // Reading: one line without its line end (LF, or CR LF); false at the end of the file.
  bool ReadString(Text& line);
  // Writing: the text as it stands; the byte order mark goes before the first text.
  void WriteString(TextView text);

  uint64_t GetPosition() const;
  uint64_t GetLength() const;
  // A written file replaces its target here; a file not closed leaves the target as it was.
  void Close();

  bool IsUnicode() const { return encoding_ != Encoding::Ansi8; }
  Encoding encoding() const { return encoding_; }
  uint32_t openMode() const { return mode_; }

 private:
  bool fillBuffer();

  uint32_t mode_ = 0;
  Encoding encoding_ = Encoding::Ansi8;
  // reading
  InputFile in_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  bool reading_ = false;
  // writing
  std::unique_ptr<OutputFile> out_;
  std::vector<unsigned char> encoded_;
};

}  // namespace datcodec
