// Code pages through the Win32 API: MultiByteToWideChar and WideCharToMultiByte
// for the code pages, NormalizeString for composing a character with its mark.
#include <windows.h>

#include <array>
#include <atomic>
#include <cctype>
#include <charconv>

#include "core/platform/CodePageConverter.h"

namespace datcodec {
namespace {

// Code pages whose conversions take no flags and no default character
// (stateful and UTF encodings, GB18030, the symbol code page).
bool takesNoFlags(UINT cp) {
  return cp == 42 || (cp >= 50220 && cp <= 50229) || cp == 52936 || cp == 54936 || (cp >= 57002 && cp <= 57011) ||
         cp == 65000 || cp == 65001;
}

int appendUtf16(char32_t c, wchar_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<wchar_t>(c);
    return 1;
  }
  c -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  return 2;
}

class Win32Converter final : public CodePageConverter {
 public:
  Win32Converter(UINT cp, const CPINFOEXW& info)
      : cp_(cp),
        maxBytes_(static_cast<int>(info.MaxCharSize)),
        plain_(takesNoFlags(cp)),
        dbcs_(info.MaxCharSize == 2),
        replacement_(static_cast<char16_t>(info.UnicodeDefaultChar)) {}

  int maxBytesPerCharacter() const override { return maxBytes_; }

  std::optional<char16_t> decodeByte(uint8_t b) const override {
    const char in = static_cast<char>(b);
    wchar_t out[2];
    const int n = MultiByteToWideChar(cp_, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
    if (n != 1 || (out[0] >= 0xD800 && out[0] <= 0xDFFF)) return std::nullopt;
    // Windows gives some bytes that a code page leaves undefined a character of
    // the private use area (0xAA in windows-1253 is U+F8F9); they stay undefined.
    if (out[0] >= 0xE000 && out[0] <= 0xF8FF) return std::nullopt;
    return static_cast<char16_t>(out[0]);
  }

  bool toUnicode(std::string_view bytes, Text& out) const override {
    out.clear();
    if (bytes.empty()) return true;
    if (plain_ || !dbcs_) {
      // UTF-8 and GB18030 take MB_ERR_INVALID_CHARS as their one flag; the
      // others that take no flags cannot say whether a byte was invalid.
      if ((!plain_ || cp_ == CP_UTF8 || cp_ == 54936) &&
          convert(bytes, (plain_ ? 0 : MB_PRECOMPOSED) | MB_ERR_INVALID_CHARS, out)) {
        return true;
      }
      convert(bytes, plain_ ? 0 : MB_PRECOMPOSED, out);
      return plain_ && cp_ != CP_UTF8 && cp_ != 54936;
    }
    if (convert(bytes, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, out)) return true;
    // A byte sequence the code page does not define: character by character, so
    // that a lead byte whose next byte cannot follow it stands alone for the
    // replacement character and the next byte (a blank, a letter) is kept.
    out.clear();
    Text one;
    for (size_t i = 0; i < bytes.size();) {
      const size_t n = IsDBCSLeadByteEx(cp_, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      if (convert(bytes.substr(i, n), MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, one)) {
        out += one;
        i += n;
      } else {
        out.push_back(replacement_);
        ++i;
      }
    }
    return false;
  }

  bool fromCodePoint(char32_t c, std::string& out) const override {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    wchar_t units[2];
    const int len = appendUtf16(c, units);
    char buf[16];
    int n = 0;
    if (plain_) {
      // No default character to detect: the bytes must give the character back.
      n = WideCharToMultiByte(cp_, 0, units, len, buf, sizeof buf, nullptr, nullptr);
      wchar_t back[4];
      if (n <= 0 || MultiByteToWideChar(cp_, 0, buf, n, back, 4) != len ||
          std::wmemcmp(back, units, static_cast<size_t>(len)) != 0) {
        return false;
      }
    } else {
      BOOL usedDefault = FALSE;
      n = WideCharToMultiByte(cp_, WC_COMPOSITECHECK | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS, units, len, buf,
                              sizeof buf, "#", &usedDefault);
      if (n <= 0 || usedDefault) return false;
    }
    out.append(buf, static_cast<size_t>(n));
    return true;
  }

 private:
  // Converts `bytes` as a whole into `out`; false when the conversion fails.
  bool convert(std::string_view bytes, DWORD flags, Text& out) const {
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(cp_, flags, bytes.data(), size, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<size_t>(n));
    if (MultiByteToWideChar(cp_, flags, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), n) == n) return true;
    out.clear();
    return false;
  }

  UINT cp_;
  int maxBytes_;
  bool plain_;       // takes no flags
  bool dbcs_;        // one or two bytes a character
  char16_t replacement_;
};

// Code page names and their numbers: "windows-N", "cpN", "ibm-N" and "N" are
// code page N; a few common names stand for theirs. Case does not matter.
UINT codePageNumber(std::string_view name) {
  std::string n;
  for (char ch : name) n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  static constexpr std::pair<std::string_view, UINT> kNamed[] = {
      {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932},       {"gbk", 936},         {"gb2312", 936},
      {"big5", 950},      {"euc-kr", 949},    {"ks_c_5601-1987", 949}, {"gb18030", 54936}, {"koi8-r", 20866},
      {"koi8-u", 21866},  {"us-ascii", 20127}, {"utf-8", 65001},    {"euc-jp", 20932},
  };
  for (const auto& [named, number] : kNamed) {
    if (n == named) return number;
  }
  std::string_view digits = n;
  for (std::string_view prefix : {"windows-", "cp", "ibm-"}) {
    if (digits.substr(0, prefix.size()) == prefix) {
      digits.remove_prefix(prefix.size());
      break;
    }
  }
  if (n.rfind("iso-8859-", 0) == 0) {
    // iso-8859-N is code page 28590 + N.
    unsigned part = 0;
    const std::string_view rest = std::string_view(n).substr(9);
    const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), part);
    if (res.ec != std::errc() || res.ptr != rest.data() + rest.size() || part < 1 || part > 16) return 0;
    return 28590 + part;
  }
  unsigned number = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || number > 65535) return 0;
  return number;
}

std::u16string normalized(const wchar_t* text, int length) {
  wchar_t out[16];
  const int n = NormalizeString(NormalizationC, text, length, out, 16);
  if (n <= 0) return {};
  return std::u16string(out, out + n);
}

std::u16string normalized(std::initializer_list<char32_t> codePoints) {
  wchar_t in[16];
  int n = 0;
  for (char32_t c : codePoints) n += appendUtf16(c, in + n);
  return normalized(in, n);
}

std::u16string utf16(char32_t c) {
  wchar_t units[2];
  const int n = appendUtf16(c, units);
  return std::u16string(units, units + n);
}

// Whether c has a canonical combining class other than 0, found without a table
// of classes: a mark of class 0 blocks a later mark from composing with the base
// before it, any other mark lets one of a different class through. So "e" c
// U+0301 composes to é unless c has class 0 or 230 (U+0301's own), and "a" c
// U+0328 composes to ą unless c has class 0 or 202.
bool computeHasCombiningClass(char32_t c) {
  if (c < 0x300) return false;
  const std::u16string withAcute = normalized({U'e', c, 0x301});
  if (!withAcute.empty() && withAcute[0] != u'e') return true;
  const std::u16string withOgonek = normalized({U'a', c, 0x328});
  return !withOgonek.empty() && withOgonek[0] != u'a';
}

bool hasCombiningClass(char32_t c) {
  // Asked for nearly every character of a text with marks or characters beyond
  // the code page, so kept for the basic plane: 0 not asked yet, 1 no, 2 yes.
  static std::array<std::atomic<uint8_t>, 0x10000> known{};
  if (c >= 0x10000) return computeHasCombiningClass(c);
  uint8_t k = known[c].load(std::memory_order_relaxed);
  if (k == 0) {
    k = computeHasCombiningClass(c) ? 2 : 1;
    known[c].store(k, std::memory_order_relaxed);
  }
  return k == 2;
}

}  // namespace

std::unique_ptr<CodePageConverter> openCodePageConverter(std::string_view name) {
  const UINT cp = codePageNumber(name);
  CPINFOEXW info{};
  if (cp == 0 || !IsValidCodePage(cp) || !GetCPInfoExW(cp, 0, &info)) return nullptr;
  return std::make_unique<Win32Converter>(cp, info);
}

std::string defaultCodePageName() { return "windows-" + std::to_string(GetACP()); }

std::optional<char32_t> composeWithMark(char32_t base, char32_t mark) {
  if (!hasCombiningClass(mark)) return std::nullopt;
  // Only the pair itself composes: a base or a mark that normalisation would
  // change on its own (U+212B, U+0340) is left as it is.
  const std::u16string b = utf16(base);
  const std::u16string m = utf16(mark);
  if (normalized({base}) != b || normalized({mark}) != m) return std::nullopt;
  const std::u16string pair = normalized({base, mark});
  if (pair.empty() || pair == b + m) return std::nullopt;
  char32_t composed = pair[0];
  if (pair.size() == 2 && pair[0] >= 0xD800 && pair[0] <= 0xDBFF && pair[1] >= 0xDC00 && pair[1] <= 0xDFFF) {
    composed = 0x10000 + ((static_cast<char32_t>(pair[0]) - 0xD800) << 10) + (pair[1] - 0xDC00);
  } else if (pair.size() != 1) {
    return std::nullopt;
  }
  return composed;
}

}  // namespace datcodec
