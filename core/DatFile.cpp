/*
 * DatReader reads a byte range of an input file through a buffer that fill tops up, turning
 * counted narrow and wide strings into text and throwing FormatError when a read would pass the
 * range's end; DatWriter writes the same string forms, narrowing text through the code page.
 */
#include "core/DatFile.h"

#include <algorithm>
#include <bit>

namespace datcodec {
namespace {

constexpr size_t kReadBuffer = 1 << 18;

}  // namespace

// The buffer is the range size clamped to between 16 and 262144 bytes: a 100-byte range gets 100,
// and a 4-byte or empty range gets 16.
DatReader::DatReader(const InputFile& file, uint64_t begin, uint64_t end, const CodePage& codePage)
    : file_(file), end_(end), position_(begin), codePage_(codePage) {
  // A small file gets a buffer of its own size.
  buffer_.resize(static_cast<size_t>(std::clamp<uint64_t>(end > begin ? end - begin : 0, 16, kReadBuffer)));
}

void DatReader::fill() {
  // Move what is left to the front and top the buffer up, never past the end.
  if (available_ > 0 && at_ > 0) std::memmove(buffer_.data(), buffer_.data() + at_, available_);
  at_ = 0;
  // position_ stays the file offset just past the buffered bytes, so readAt continues where the
  // last read stopped.
  const uint64_t left = end_ - position_;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer_.size() - available_));
  if (want == 0) return;
  const size_t got = file_.readAt(position_, buffer_.data() + available_, want);
  if (got != want) throw FormatError("the file ended while it was read");
  position_ += got;
  available_ += got;
}

void DatReader::readSlow(void* dst, size_t n) {
  // Checked before anything is copied, so an overlong request throws without consuming part of the
  // record.
  if (n > remaining()) throw FormatError("a record runs into the trailer");
  auto* out = static_cast<unsigned char*>(dst);
  while (n > 0) {
    if (available_ == 0) fill();
    const size_t take = std::min(n, available_);
    std::memcpy(out, buffer_.data() + at_, take);
    out += take;
    at_ += take;
    available_ -= take;
    n -= take;
  }
}

void DatReader::datString(Text& out) {
  const uint8_t d = u8();
  size_t n = d & 0x3F;
  // The low six bits count, 0x40 adds 64 times the next byte, and 0x80 makes the string wide with
  // the count in units: 0x45 then 3 gives 197 narrow bytes.
  if (d & 0x40) n += 64u * u8();
  if (d & 0x80) {
    wideText(static_cast<int32_t>(2 * n), out);
  } else {
    narrowText(n, out);
  }
}

void DatReader::narrowText(size_t n, Text& out) {
  if (n > remaining()) throw FormatError("a string runs into the trailer");
  scratch_.resize(n);
  read(scratch_.data(), n);
  // Invalid bytes only set invalidBytes_; the text still comes back, cut at the first zero byte.
  if (!codePage_.toUnicode(scratch_, out)) invalidBytes_ = true;
  chargeText(out.size());
}

void DatReader::wideText(int32_t byteCount, Text& out) {
  if (byteCount < 0 || byteCount % 2 != 0) throw FormatError("a string has an impossible length");
  const auto n = static_cast<size_t>(byteCount);
  if (n > remaining()) throw FormatError("a string runs into the trailer");
  // Read in pieces up to the first zero unit, after which the rest is passed
  // over: a byte count of zeros holds no memory.
  constexpr size_t kPiece = size_t{1} << 16;  // units
  // Pieces of 65536 units bound each resize; once a piece holds a zero unit, out is cut there,
  // only the units before it are charged, and the units not yet read are skipped.
  size_t units = n / 2;
  out.clear();
  while (units > 0) {
    const size_t at = out.size();
    const size_t take = std::min(units, kPiece);
    out.resize(at + take);
    read(out.data() + at, 2 * take);
    units -= take;
    // The file is little-endian, as is every host we build for; a big-endian host swaps here.
    if constexpr (std::endian::native == std::endian::big) {
      for (size_t i = at; i < out.size(); ++i) out[i] = static_cast<char16_t>((out[i] >> 8) | (out[i] << 8));
    }
    const char16_t* zero = findUnit(out.data() + at, out.data() + out.size(), u'\0');
    chargeText(static_cast<size_t>(zero - (out.data() + at)));
    if (zero != out.data() + out.size()) {
      out.resize(static_cast<size_t>(zero - out.data()));
      skip(2 * uint64_t{units});
      return;
    }
  }
}

void DatReader::skip(uint64_t n) {
  if (n > remaining()) throw FormatError("a record runs into the trailer");
  // Buffered bytes are consumed first, and the rest moves position_ forward unread: with 10
  // buffered, a skip of 100 moves at_ by 10 and position_ by 90.
  const size_t buffered = static_cast<size_t>(std::min<uint64_t>(n, available_));
  at_ += buffered;
  available_ -= buffered;
  position_ += n - buffered;
}

void DatReader::sizedWideString(Text& out, NoneRule rule) {
  const int32_t n = i32();
  wideText(n, out);
  // Only a zero byte count becomes "none"; a count that holds just a zero unit stays empty.
  if (n == 0 && rule == NoneRule::Apply) out.assign(u"none");
}

const std::string& DatWriter::narrow(TextView text) {
  // The returned reference is scratch_, which the next call overwrites.
  codePage_.fromUnicodeToZero(text, scratch_);
  return scratch_;
}

void DatWriter::datString(TextView text) {
  const std::string& bytes = narrow(text);
  const size_t l = bytes.size();
  if (l == 0) {
    // Empty text is a single 0 length byte with no zero byte after it.
    u8(0);
    return;
  }
  // n counts the zero byte: 200 bytes give n = 201, written as 0x49 then 3, which datString reads
  // back as 9 + 192 = 201.
  const size_t n = l + 1;
  if (n > kMaxDatStringPayload) {
    throw LineError(0, "a text of " + std::to_string(l) + " bytes in the code page is longer than a table string holds (" +
                           std::to_string(kMaxDatStringPayload - 1) + " bytes)",
                    text.data());
  }
  uint8_t d = static_cast<uint8_t>(n & 0x3F);
  const auto e = static_cast<uint8_t>(n / 64);
  if (e != 0) d |= 0x40;
  u8(d);
  if (e != 0) u8(e);
  file_.write(bytes.data(), l + 1);  // the text and its zero byte
}

void DatWriter::sizedWideString(TextView text, NoneRule rule) {
  // The reverse of the reader: "none" is written as a zero byte count.
  if (rule == NoneRule::Apply && text == u"none") text = {};
  // This limit keeps 2 * size within int32_t.
  if (text.size() > 0x3FFFFFFF) throw LineError(0, "a text is longer than a table string holds", text.data());
  i32(static_cast<int32_t>(2 * text.size()));
  if constexpr (std::endian::native == std::endian::little) {
    file_.write(text.data(), 2 * text.size());
  } else {
    for (char16_t u : text) {
      const unsigned char b[2] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8)};
      file_.write(b, 2);
    }
  }
}

void DatWriter::patchI32(uint64_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Little-endian whatever the host, written at the absolute offset `at`.
  const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  file_.writeAt(at, b, 4);
}

}  // namespace datcodec
