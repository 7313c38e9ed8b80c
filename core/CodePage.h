#pragma once
// Conversion between UTF-16 and a Windows ANSI code page, behind an interface
// of our own so that no table knows how it is done. The platform supplies the
// conversions themselves (core/platform/CodePageConverter.h).
#include <memory>
#include <string>
#include <string_view>

#include "core/Text.h"

namespace datcodec {

class CodePage {
 public:
  virtual ~CodePage() = default;

  // Opens a code page by name ("windows-1252", "windows-1251", "windows-932", ...).
  // Returns nullptr for a name that is not known, and for a code page that does
  // not keep the ASCII characters as the bytes 1 to 127 in both directions
  // (UTF-16, UTF-32, EBCDIC): narrow strings are bytes of such a code page.
  // `refusal`, when given, then says why in a sentence for the user (empty for
  // an unknown name).
  static std::unique_ptr<CodePage> open(std::string_view name, std::string* refusal = nullptr);
  // The platform's default: "windows-1252" on Linux, the system's ANSI code page on Windows.
  static const std::string kDefaultName;

  const std::string& name() const { return name_; }

  // Bytes to text, up to the first zero byte, replacing `out`. Returns false
  // when some bytes are not valid in the code page (a multi-byte code page, which
  // puts its replacement character there); a single-byte code page takes every
  // byte (an undefined byte stands for the character of the same number).
  virtual bool toUnicode(std::string_view bytes, Text& out) const = 0;

  // Text to bytes, replacing `out`. A base character followed by a combining
  // mark becomes the precomposed character where the code page has one; a code
  // point the code page lacks becomes "#" (a surrogate pair is one code point).
  virtual void fromUnicode(TextView text, std::string& out) const = 0;

  // fromUnicode cut before its first zero byte, which ends a narrow string.
  virtual void fromUnicodeToZero(TextView text, std::string& out) const {
    fromUnicode(text, out);
    const size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
  }

 protected:
  explicit CodePage(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace datcodec
