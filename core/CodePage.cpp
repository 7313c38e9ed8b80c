#include "core/CodePage.h"

#include <array>
#include <vector>

#include "core/Simd.h"
#include "core/platform/CodePageConverter.h"

namespace datcodec {
namespace {

bool isLead(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isTrail(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads the next code point of `text` at `i`; a lone surrogate is returned as is.
char32_t nextCodePoint(TextView text, size_t& i) {
  char32_t c = text[i++];
  if (isLead(c) && i < text.size() && isTrail(text[i])) {
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i] - 0xDC00);
    ++i;
  }
  return c;
}

// Walks the text code point by code point, composing a base character with the
// combining mark after it when `representable` accepts the composed character.
template <class Representable, class Emit>
void composeAndEmit(TextView text, Representable representable, Emit emit) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = nextCodePoint(text, i);
    if (i < text.size()) {
      size_t j = i;
      const char32_t mark = nextCodePoint(text, j);
      const std::optional<char32_t> composed = composeWithMark(c, mark);
      if (composed && representable(*composed)) {
        c = *composed;
        i = j;
      }
    }
    emit(c);
  }
}

// Code pages of one byte per character: two tables, built once. A byte the code
// page leaves undefined stands for the character of the same number, as on
// Windows (0x81 is U+0081 in windows-1252).
class SingleByteCodePage final : public CodePage {
 public:
  SingleByteCodePage(std::string name, const CodePageConverter& converter) : CodePage(std::move(name)) {
    toUnicode_.fill(0);
    fromUnicode_.assign(0x10000, 0);
    mapped_.assign(0x10000, 0);
    mapped_[0] = true;  // U+0000 is the zero byte, which ends a narrow string
    for (int b = 1; b < 256; ++b) {
      toUnicode_[b] = converter.decodeByte(static_cast<uint8_t>(b)).value_or(static_cast<char16_t>(b));
    }
    // Defined bytes first, so that a character defined elsewhere in the code
    // page is not taken by an undefined byte's stand-in.
    for (int pass = 0; pass < 2; ++pass) {
      for (int b = 1; b < 256; ++b) {
        const char16_t u = toUnicode_[b];
        const bool identity = (u == b);
        if ((pass == 0) == identity && b >= 0x80) continue;
        if (!mapped_[u]) {
          mapped_[u] = true;
          fromUnicode_[u] = static_cast<uint8_t>(b);
        }
      }
    }
    for (size_t u = 0; u < kSimpleUnits; ++u) simple_[u] = static_cast<int16_t>(mapped_[u] ? fromUnicode_[u] : -1);
    asciiSame_ = true;
    for (size_t u = 1; u < 0x80; ++u) asciiSame_ = asciiSame_ && simple_[u] == static_cast<int16_t>(u);
  }

  bool toUnicode(std::string_view bytes, Text& out) const override {
    out.resize(bytes.size());
    char16_t* to = out.data();
    size_t i = 0;
    for (; i < bytes.size() && bytes[i] != '\0'; ++i) to[i] = toUnicode_[static_cast<uint8_t>(bytes[i])];
    out.resize(i);
    return true;
  }

  void fromUnicode(TextView text, std::string& out) const override {
    // Fast path: nothing to compose (no unit from U+0300 on) and everything mapped.
    out.resize(text.size());
    char* to = out.data();
    const size_t i = tableRun(text, to, 0);
    if (i == text.size()) return;
    out.clear();
    auto representable = [this](char32_t c) { return c < 0x10000 && mapped_[c]; };
    composeAndEmit(text, representable, [&](char32_t c) {
      out.push_back(representable(c) ? static_cast<char>(fromUnicode_[c]) : '#');
    });
  }

  void fromUnicodeToZero(TextView text, std::string& out) const override {
    // The short way stops at U+0000 as well, the only unit that becomes the
    // zero byte; the bytes before it are the same as the long way's.
    out.resize(text.size());
    char* to = out.data();
    const size_t i = tableRun(text, to, 1);
    if (i < text.size() && text[i] == 0) out.resize(i);
    if (i < text.size() && text[i] != 0) CodePage::fromUnicodeToZero(text, out);
  }

 private:
  // Below U+0300 no character composes with the one before it.
  static constexpr size_t kSimpleUnits = 0x300;

  // Where the code page keeps U+0001 to U+007F as the same bytes: those units
  // from the start of `text` into `to`, eight a step, as far as whole steps of
  // them go. Returns how many units it took.
  // Converts units through the table from the start while their byte is at
  // least `lowest` (0: any byte the code page has; 1: not the zero byte either);
  // returns how many it converted.
  size_t tableRun(TextView text, char* to, int16_t lowest) const {
    size_t i = asciiRun(text, to);
    for (; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (u >= kSimpleUnits || simple_[u] < lowest) break;
      to[i] = static_cast<char>(simple_[u]);
    }
    return i;
  }

  size_t asciiRun(TextView text, char* to) const {
    size_t i = 0;
#ifdef DATCODEC_SSE2
    if (!asciiSame_) return 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(0x7F);
    for (; text.size() - i >= 8; i += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(units, top), zero);  // U+0000 to U+007F
      const __m128i nul = _mm_cmpeq_epi16(units, zero);
      if (_mm_movemask_epi8(_mm_andnot_si128(nul, ascii)) != 0xFFFF) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(units, units));
    }
#else
    (void)text;
    (void)to;
#endif
    return i;
  }

  std::array<char16_t, 256> toUnicode_;
  std::vector<uint8_t> fromUnicode_;
  std::vector<uint8_t> mapped_;
  // The byte of each unit below kSimpleUnits, -1 where the code page lacks it.
  std::array<int16_t, kSimpleUnits> simple_;
  bool asciiSame_ = false;
};

// Code pages of several bytes per character (windows-932, windows-936, ...),
// converted by the platform one code point at a time, without fallbacks.
class MultiByteCodePage final : public CodePage {
 public:
  MultiByteCodePage(std::string name, std::unique_ptr<CodePageConverter> converter)
      : CodePage(std::move(name)), converter_(std::move(converter)) {}

  bool toUnicode(std::string_view bytes, Text& out) const override {
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    return converter_->toUnicode(bytes, out);
  }

  void fromUnicode(TextView text, std::string& out) const override {
    out.clear();
    std::string one;
    auto representable = [&](char32_t c) {
      one.clear();
      return converter_->fromCodePoint(c, one);
    };
    composeAndEmit(text, representable, [&](char32_t c) {
      if (!converter_->fromCodePoint(c, out)) out.push_back('#');
    });
  }

 private:
  std::unique_ptr<CodePageConverter> converter_;
};

// Whether the ASCII characters of text (tab, CR, LF, the printable ones) are
// the same bytes in the code page, both ways. The national forms of 0x5C and
// 0x7E (yen, won, overline) and IBM's exchanged control characters (0x1A, 0x1C,
// 0x7F) are allowed: those code pages are ASCII for every other purpose.
bool keepsAscii(const CodePageConverter& converter) {
  const bool single = converter.maxBytesPerCharacter() == 1;
  Text text;
  std::string bytes;
  for (int b = 1; b < 0x7F; ++b) {
    if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x5C || b == 0x7E) continue;
    const char16_t c = static_cast<char16_t>(b);
    if (single) {
      if (converter.decodeByte(static_cast<uint8_t>(b)) != c) return false;
      continue;
    }
    bytes.clear();
    if (!converter.toUnicode(std::string(1, static_cast<char>(b)), text) || text != TextView(&c, 1) ||
        !converter.fromCodePoint(c, bytes) || bytes != std::string(1, static_cast<char>(b))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const std::string CodePage::kDefaultName = defaultCodePageName();

std::unique_ptr<CodePage> CodePage::open(std::string_view name, std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  std::unique_ptr<CodePageConverter> converter = openCodePageConverter(name);
  if (!converter) return nullptr;
  if (!keepsAscii(*converter)) {
    if (refusal != nullptr) {
      *refusal = "code page '" + std::string(name) +
                 "' does not keep the ASCII characters as single bytes; narrow strings need one that does "
                 "(windows-1252, windows-932, gb18030, utf-8, ...)";
    }
    return nullptr;
  }
  if (converter->maxBytesPerCharacter() == 1) return std::make_unique<SingleByteCodePage>(std::string(name), *converter);
  return std::make_unique<MultiByteCodePage>(std::string(name), std::move(converter));
}

}  // namespace datcodec
