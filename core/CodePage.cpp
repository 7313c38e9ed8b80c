#include "core/CodePage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <array>
#include <vector>

namespace datcodec {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

const icu::Normalizer2* nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  return U_SUCCESS(status) ? n : nullptr;
}

// Reads the next code point of `text` at `i`; a lone surrogate is returned as is.
UChar32 nextCodePoint(TextView text, size_t& i) {
  UChar32 c = text[i++];
  if (U16_IS_LEAD(c) && i < text.size() && U16_IS_TRAIL(text[i])) {
    c = U16_GET_SUPPLEMENTARY(c, text[i]);
    ++i;
  }
  return c;
}

// Walks the text code point by code point, composing a base character with the
// combining mark after it when `representable` accepts the composed character.
template <class Representable, class Emit>
void composeAndEmit(TextView text, Representable representable, Emit emit) {
  const icu::Normalizer2* norm = nfc();
  size_t i = 0;
  while (i < text.size()) {
    UChar32 c = nextCodePoint(text, i);
    if (norm != nullptr && i < text.size()) {
      size_t j = i;
      const UChar32 mark = nextCodePoint(text, j);
      if (u_getCombiningClass(mark) != 0) {
        const UChar32 composed = norm->composePair(c, mark);
        if (composed >= 0 && representable(composed)) {
          c = composed;
          i = j;
        }
      }
    }
    emit(c);
  }
}

// Code pages of one byte per character: two tables, built once from ICU's mapping.
// A byte the code page leaves undefined stands for the character of the same
// number, as on Windows (0x81 is U+0081 in windows-1252).
class SingleByteCodePage final : public CodePage {
 public:
  SingleByteCodePage(std::string name, UConverter* conv) : CodePage(std::move(name)) {
    toUnicode_.fill(0);
    fromUnicode_.assign(0x10000, 0);
    mapped_.assign(0x10000, false);
    mapped_[0] = true;  // U+0000 is the zero byte, which ends a narrow string
    UErrorCode callbackStatus = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &callbackStatus);
    for (int b = 1; b < 256; ++b) {
      const char in = static_cast<char>(b);
      UChar out[4];
      UErrorCode status = U_ZERO_ERROR;
      ucnv_reset(conv);
      const int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
      char16_t unit = static_cast<char16_t>(b);
      if (U_SUCCESS(status) && n == 1 && !U16_IS_SURROGATE(out[0])) unit = out[0];
      toUnicode_[b] = unit;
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
  }

  void toUnicode(std::string_view bytes, Text& out) const override {
    out.clear();
    out.reserve(bytes.size());
    for (char ch : bytes) {
      const uint8_t b = static_cast<uint8_t>(ch);
      if (b == 0) break;
      out.push_back(toUnicode_[b]);
    }
  }

  void fromUnicode(TextView text, std::string& out) const override {
    out.clear();
    out.reserve(text.size());
    // Fast path: nothing to compose and everything mapped.
    bool simple = true;
    for (char16_t u : text) {
      if (u >= 0x300 || !mapped_[u]) {
        simple = false;
        break;
      }
    }
    if (simple) {
      for (char16_t u : text) out.push_back(static_cast<char>(fromUnicode_[u]));
      return;
    }
    auto representable = [this](UChar32 c) { return c < 0x10000 && mapped_[c]; };
    composeAndEmit(text, representable, [&](UChar32 c) {
      out.push_back(representable(c) ? static_cast<char>(fromUnicode_[c]) : '#');
    });
  }

 private:
  std::array<char16_t, 256> toUnicode_;
  std::vector<uint8_t> fromUnicode_;
  std::vector<bool> mapped_;
};

// Code pages of several bytes per character (windows-932, windows-936, ...),
// converted by ICU with no fallback mappings.
class MultiByteCodePage final : public CodePage {
 public:
  MultiByteCodePage(std::string name, ConverterPtr conv) : CodePage(std::move(name)), conv_(std::move(conv)) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFallback(conv_.get(), false);
    ucnv_setFromUCallBack(conv_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }

  void toUnicode(std::string_view bytes, Text& out) const override {
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    out.assign(bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv_.get());
    const int32_t n = ucnv_toUChars(conv_.get(), reinterpret_cast<UChar*>(out.data()),
                                    static_cast<int32_t>(out.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
  }

  void fromUnicode(TextView text, std::string& out) const override {
    out.clear();
    std::string one;
    auto encode = [&](UChar32 c, std::string& dst) {
      if (U_IS_SURROGATE(c)) return false;
      UChar units[2];
      int32_t len = 0;
      U16_APPEND_UNSAFE(units, len, c);
      char buf[8];
      UErrorCode status = U_ZERO_ERROR;
      ucnv_reset(conv_.get());
      const int32_t n = ucnv_fromUChars(conv_.get(), buf, sizeof buf, units, len, &status);
      if (U_FAILURE(status) || n <= 0) return false;
      dst.append(buf, static_cast<size_t>(n));
      return true;
    };
    auto representable = [&](UChar32 c) {
      one.clear();
      return encode(c, one);
    };
    composeAndEmit(text, representable, [&](UChar32 c) {
      if (!encode(c, out)) out.push_back('#');
    });
  }

 private:
  ConverterPtr conv_;
};

}  // namespace

std::unique_ptr<CodePage> CodePage::open(std::string_view name) {
  const std::string n(name);
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open(n.c_str(), &status));
  if (U_FAILURE(status) || !conv) return nullptr;
  if (ucnv_getMaxCharSize(conv.get()) == 1) {
    return std::make_unique<SingleByteCodePage>(n, conv.get());
  }
  return std::make_unique<MultiByteCodePage>(n, std::move(conv));
}

}  // namespace datcodec
