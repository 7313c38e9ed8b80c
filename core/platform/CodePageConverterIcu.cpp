// Code pages through ICU.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include "core/platform/CodePageConverter.h"

namespace datcodec {
namespace {

// The substitution callback, noting in its context that it was called.
extern "C" void substituteAndNote(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                                  UConverterCallbackReason reason, UErrorCode* status) {
  // Only the reasons for a byte sequence the code page does not map set the flag; other reasons
  // the callback is called with pass on to the substitution without it.
  if (reason == UCNV_ILLEGAL || reason == UCNV_UNASSIGNED || reason == UCNV_IRREGULAR) {
    *static_cast<bool*>(const_cast<void*>(context)) = true;
  }
  // With a null context the standard callback writes the converter's substitution character and
  // clears the error, so toUnicode goes on converting past the bad sequence.
  UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, bytes, length, reason, status);
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

class IcuConverter final : public CodePageConverter {
 public:
  explicit IcuConverter(ConverterPtr conv) : conv_(std::move(conv)) {
    UErrorCode status = U_ZERO_ERROR;
    // Single-byte pages stop on an undefined byte, so decodeByte sees a failing status. Multi-byte
    // pages turn fallbacks off, stop on an unmappable code point and substitute-and-note when
    // reading bytes.
    if (maxBytesPerCharacter() == 1) {
      // An undefined byte is reported, not replaced.
      ucnv_setToUCallBack(conv_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    } else {
      ucnv_setFallback(conv_.get(), false);
      ucnv_setFromUCallBack(conv_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      ucnv_setToUCallBack(conv_.get(), substituteAndNote, &replaced_, nullptr, nullptr, &status);
    }
  }

  int maxBytesPerCharacter() const override { return ucnv_getMaxCharSize(conv_.get()); }

  std::optional<char16_t> decodeByte(uint8_t b) const override {
    const char in = static_cast<char>(b);
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    // One converter serves every call, so state left by an earlier conversion is cleared first.
    ucnv_reset(conv_.get());
    // Room for four units, so a byte that maps to two or more units gives n != 1 and is rejected
    // rather than overflowing.
    const int32_t n = ucnv_toUChars(conv_.get(), out, 4, &in, 1, &status);
    if (U_FAILURE(status) || n != 1 || U16_IS_SURROGATE(out[0])) return std::nullopt;
    return static_cast<char16_t>(out[0]);
  }

  bool toUnicode(std::string_view bytes, Text& out) const override {
    // Twice the byte count plus one unit; if ICU still runs out of room, the failing status
    // empties `out` below.
    out.assign(2 * bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv_.get());
    // The callback only ever sets the flag, so it is cleared before each conversion.
    replaced_ = false;
    const int32_t n = ucnv_toUChars(conv_.get(), reinterpret_cast<UChar*>(out.data()),
                                    static_cast<int32_t>(out.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
    return U_SUCCESS(status) && !replaced_;
  }

  bool fromCodePoint(char32_t c, std::string& out) const override {
    // U16_APPEND_UNSAFE does no checking, so surrogates and values above U+10FFFF are refused
    // here. U+1F600 becomes the two units D83D DE00.
    if (U_IS_SURROGATE(c) || c > 0x10FFFF) return false;
    UChar units[2];
    int32_t len = 0;
    U16_APPEND_UNSAFE(units, len, static_cast<UChar32>(c));
    char buf[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv_.get());
    const int32_t n = ucnv_fromUChars(conv_.get(), buf, sizeof buf, units, len, &status);
    if (U_FAILURE(status) || n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
    return true;
  }

 private:
  ConverterPtr conv_;
  mutable bool replaced_ = false;  // set by substituteAndNote during toUnicode
};

}  // namespace

std::unique_ptr<CodePageConverter> openCodePageConverter(std::string_view name) {
  const std::string n(name);
  UErrorCode status = U_ZERO_ERROR;
  // ucnv_open needs a NUL-terminated name, hence the copy into a std::string.
  ConverterPtr conv(ucnv_open(n.c_str(), &status));
  if (U_FAILURE(status) || !conv) return nullptr;
  return std::make_unique<IcuConverter>(std::move(conv));
}

std::string defaultCodePageName() { return "windows-1252"; }

std::optional<char32_t> composeWithMark(char32_t base, char32_t mark) {
  // The NFC instance is fetched once; if ICU cannot supply it, no pair ever composes.
  static const icu::Normalizer2* const nfc = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  // Class-0 marks are excluded here because composePair would otherwise compose pairs such as
  // Hangul jamo.
  if (nfc == nullptr || u_getCombiningClass(static_cast<UChar32>(mark)) == 0) return std::nullopt;
  const UChar32 composed = nfc->composePair(static_cast<UChar32>(base), static_cast<UChar32>(mark));
  // A negative result means the pair has no composite. For example, "e" with U+0301 gives U+00E9.
  if (composed < 0) return std::nullopt;
  return static_cast<char32_t>(composed);
}

}  // namespace datcodec
