#pragma once
// What a platform supplies for code pages. core/CodePage.cpp builds everything
// else on it once for every platform: the tables of single-byte code pages
// (where a byte the code page leaves undefined stands for the character of the
// same number), the walk that composes a base character with the combining mark
// after it, "#" for a character the code page lacks (a surrogate pair is one
// character, a lone surrogate is one "#").
//
// Implementations: CodePageConverterIcu.cpp (Linux) and CodePageConverterWin32.cpp
// (Windows: MultiByteToWideChar with MB_PRECOMPOSED, WideCharToMultiByte with
// WC_COMPOSITECHECK | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS, GetCPInfoExW, GetACP).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Text.h"

namespace datcodec {

// One open code page.
class CodePageConverter {
 public:
  virtual ~CodePageConverter() = default;

  // The most bytes a character takes: 1 for a single-byte code page.
  virtual int maxBytesPerCharacter() const = 0;

  // Single-byte code pages: the UTF-16 unit byte b (1 to 255) stands for, or
  // nothing when the code page leaves b undefined or maps it to anything but one
  // unit outside the surrogates. Called for each byte once, when the code page
  // opens. (Win32: MultiByteToWideChar with MB_PRECOMPOSED | MB_ERR_INVALID_CHARS.)
  virtual std::optional<char16_t> decodeByte(uint8_t b) const = 0;

  // Multi-byte code pages: `bytes` (no zero byte among them) as UTF-16 with
  // precomposed characters, replacing `out`. A sequence the code page does not
  // define becomes the platform's replacement character, and the result is then
  // false (true where the platform cannot tell).
  virtual bool toUnicode(std::string_view bytes, Text& out) const = 0;

  // Multi-byte code pages: appends the bytes of code point c and returns true
  // when the code page has c itself; false, appending nothing, when it would
  // take a best-fit or fallback mapping or the default character, and for
  // surrogate code points. (Win32: WideCharToMultiByte with WC_NO_BEST_FIT_CHARS
  // and lpUsedDefaultChar; the composition is done in core, so the flags
  // WC_COMPOSITECHECK | WC_DEFAULTCHAR change nothing for one code point.)
  virtual bool fromCodePoint(char32_t c, std::string& out) const = 0;
};

// Opens a code page by name ("windows-1252", "windows-1251", "windows-932": at
// least every "windows-N" of the platform); nullptr for a name that is not known.
std::unique_ptr<CodePageConverter> openCodePageConverter(std::string_view name);

// The code page narrow strings are in unless the user names one: "windows-1252"
// on Linux; on Windows the system's ANSI code page, "windows-" and GetACP().
std::string defaultCodePageName();

// The canonical composite of `base` followed by `mark`, or nothing when `mark`
// has canonical combining class 0 or the two do not compose (Unicode canonical
// composition of the pair, composition exclusions left out). ICU: the NFC
// normaliser's composePair. Win32 has no call for the combining class:
// NormalizeString(NormalizationC) of the pair giving one code point is the
// composition, and pairs whose second character has class 0 (Hangul jamo, a few
// vowel signs of Indic scripts) must be left out.
std::optional<char32_t> composeWithMark(char32_t base, char32_t mark);

}  // namespace datcodec
