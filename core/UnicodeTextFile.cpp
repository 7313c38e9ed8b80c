#include "core/UnicodeTextFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string>

#include "core/Errors.h"
#include "core/Simd.h"

namespace datcodec {
namespace {

// The offset of the first two-byte unit from `from` on that is LF (0A 00 little
// end first, 00 0A else), or of the end of the last whole unit when none is.
size_t findLineFeedUnit(const unsigned char* bytes, size_t from, size_t end, bool littleEndian) {
  const unsigned char first = littleEndian ? 0x0A : 0x00;
  const unsigned char second = littleEndian ? 0x00 : 0x0A;
#ifdef DATCODEC_SSE2
  // Both bytes of the unit compared at once, eight units a step.
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(first | second << 8));
  for (; end - from >= 16; from += 16) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
    if (mask != 0) return from + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; end - from >= 2; from += 2) {
    if (bytes[from] == first && bytes[from + 1] == second) return from;
  }
  return from;
}

// The offset of the first byte from `from` on that is not ASCII, or `end`.
size_t skipAscii(const unsigned char* bytes, size_t from, size_t end) {
#ifdef DATCODEC_SSE2
  for (; end - from >= 16; from += 16) {
    const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from)));
    if (mask != 0) return from + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  while (from < end && bytes[from] < 0x80) ++from;
  return from;
}

}  // namespace

bool CUnicodeTextFile::Open(Folder& folder, std::string_view name) {
  encoding_ = Encoding::Ansi8;
  in_ = folder.openInput(name);
  if (!in_) return false;
  buffer_.resize(static_cast<size_t>(std::clamp<uint64_t>(in_->size(), 16, std::max<size_t>(bufferSize_, 16))));
  at_ = end_ = 0;
  bufferOffset_ = 0;
  unsigned char head[3] = {0, 0, 0};
  const size_t got = in_->readAt(0, head, 3);
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    encoding_ = Encoding::Utf16LE;
  } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    encoding_ = Encoding::Utf16BE;
  } else if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    encoding_ = Encoding::Utf8;
  }
  return true;
}

bool CUnicodeTextFile::isUtf8WithoutMark() {
  if (!in_ || encoding_ != Encoding::Ansi8) return false;
  // Before the first line is read the buffer holds nothing yet, and the file
  // is read through it (in one go when the file fits, as most do); otherwise in
  // chunks of up to 64 KiB, no larger than the file.
  std::vector<unsigned char> own;
  std::span<unsigned char> chunk(buffer_);
  if (end_ != 0 || bufferOffset_ != 0 || buffer_.empty()) {
    own.resize(static_cast<size_t>(std::clamp<uint64_t>(in_->size(), 1, 1 << 16)));
    chunk = own;
  }
  bool beyondAscii = false;
  int following = 0;            // continuation bytes still to come
  unsigned char low = 0x80;     // the range of the next continuation byte, which
  unsigned char high = 0xBF;    // the lead byte narrows (no overlong forms, no surrogates)
  for (uint64_t offset = 0; offset < in_->size();) {
    const size_t n = in_->readAt(offset, chunk.data(), chunk.size());
    if (n == 0) break;
    offset += n;
    for (size_t i = 0; i < n; ++i) {
      if (following == 0) i = skipAscii(chunk.data(), i, n);
      if (i == n) break;
      const unsigned char b = chunk[i];
      if (following > 0) {
        if (b < low || b > high) return false;
        low = 0x80;
        high = 0xBF;
        --following;
        continue;
      }
      if (b < 0x80) continue;
      beyondAscii = true;
      if (b >= 0xC2 && b <= 0xDF) {
        following = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        following = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        following = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
      } else {
        return false;
      }
    }
  }
  return beyondAscii && following == 0;
}

bool CUnicodeTextFile::fillBuffer() {
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    bufferOffset_ += at_;
    end_ -= at_;
    at_ = 0;
  }
  if (end_ == buffer_.size()) {
    // The buffer is one unfinished line.
    const size_t unit = wide() ? 2 : 1;
    const size_t perUnit = encoding_ == Encoding::Utf8 ? 3 : unit;
    const size_t longest = longestLine_ * perUnit + 2 * unit;  // and its CR LF
    if (end_ > longest) throw tooLong();
    size_t grown = std::min(buffer_.size() * 2, longest + 16);
    if (grown > 4 * bufferSize_) {
      // Up to four times its first size the buffer doubles. Beyond, the line's
      // length is measured first, so that a line too long ends the reading
      // without ever being held, and one that is not grows the buffer once, to
      // at least its size.
      const uint64_t lineBytes = measureLine(longest);
      if (lineBytes > longest) throw tooLong();
      grown = static_cast<size_t>(std::max<uint64_t>(lineBytes, grown));
    }
    buffer_.resize(grown);
  }
  const uint64_t from = bufferOffset_ + end_;
  if (from >= in_->size()) return false;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - end_, in_->size() - from));
  const size_t got = in_->readAt(from, buffer_.data() + end_, want);
  end_ += got;
  return got > 0;
}

uint64_t CUnicodeTextFile::measureLine(size_t longest) const {
  // Bytes from the line's start (buffer_[0]); a wide line is read on from the
  // start of its last whole unit.
  uint64_t at = wide() ? end_ - end_ % 2 : end_;
  const uint64_t size = in_->size();
  const auto chunkSize = static_cast<size_t>(std::min<uint64_t>(size_t{1} << 16, size - std::min(size, bufferOffset_ + at)));
  const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(std::max<size_t>(chunkSize, 2));
  while (at <= longest) {
    const uint64_t from = bufferOffset_ + at;
    if (from >= size) return at;
    const size_t n = in_->readAt(from, chunk.get(), static_cast<size_t>(std::min<uint64_t>(chunkSize, size - from)));
    if (n == 0) return at;
    const LineFeed hit = findLineFeed(chunk.get(), 0, n);
    if (hit.found) return at + hit.at;
    if (hit.at == 0) return at + n;  // a stray last byte
    at += hit.at;
  }
  return at;
}

CUnicodeTextFile::LineFeed CUnicodeTextFile::findLineFeed(const unsigned char* bytes, size_t from, size_t end) const {
  if (!wide()) {
    const void* hit = std::memchr(bytes + from, '\n', end - from);
    if (hit == nullptr) return {end, false};
    return {static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes) + 1, true};
  }
  // An LF unit: the byte 0x0A at the unit's low end, and 0x00 at its other.
  const size_t at = findLineFeedUnit(bytes, from, end, encoding_ == Encoding::Utf16LE);
  if (at + 1 < end) return {at + 2, true};
  return {at, false};
}

bool CUnicodeTextFile::ReadString(Text& line) {
  // `line` keeps its old text until the new one is known, so that resizing it
  // to the new length fills in no more than the new line adds.
  if (!in_) {
    line.clear();
    return false;
  }
  // The byte order mark is skipped by the first read.
  if (GetPosition() == 0) {
    const size_t mark = encoding_ == Encoding::Utf8 ? 3 : (encoding_ == Encoding::Ansi8 ? 0 : 2);
    while (end_ - at_ < mark && fillBuffer()) {
    }
    at_ += std::min(mark, end_ - at_);
  }
  const size_t unit = wide() ? 2 : 1;
  // Find the line end, refilling as needed; the line's bytes stay in the buffer.
  size_t scan = at_;
  size_t lineEnd = 0;  // one past the LF, or the end of the data
  bool found = false;
  for (;;) {
    const LineFeed hit = findLineFeed(buffer_.data(), scan, end_);
    if (hit.found) {
      lineEnd = hit.at;
      found = true;
      break;
    }
    scan = hit.at;  // a stray byte after the last whole unit is not read yet
    const size_t consumed = at_;
    if (!fillBuffer()) break;
    scan -= consumed;  // the buffer moved down by what was consumed before it
  }
  if (!found) lineEnd = end_;
  if (lineEnd == at_) {  // end of file, nothing read
    line.clear();
    return false;
  }

  const unsigned char* p = buffer_.data() + at_;
  size_t n = lineEnd - at_;
  at_ = lineEnd;
  if (found) n -= unit;  // the LF
  switch (encoding_) {
    case Encoding::Ansi8:
      line.resize(n);
      for (size_t i = 0; i < n; ++i) line[i] = p[i];
      // Text mode turns CR LF into LF before the line end is removed.
      if (found && !line.empty() && line.back() == u'\r') line.pop_back();
      break;
    case Encoding::Utf8:
      fromUtf8(std::string_view(reinterpret_cast<const char*>(p), n), line);
      break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      line.resize(n / 2);
      if (n >= 2) std::memcpy(line.data(), p, n - n % 2);
      if ((encoding_ == Encoding::Utf16LE) != (std::endian::native == std::endian::little)) {
        for (char16_t& u : line) u = static_cast<char16_t>(u >> 8 | u << 8);
      }
      if (n % 2 != 0) line.push_back(p[n - 1]);  // a stray last byte is kept, not dropped
      break;
    }
  }
  if (!line.empty() && line.back() == u'\r') line.pop_back();
  if (line.size() > longestLine_) throw tooLong();
  return true;
}

LineError CUnicodeTextFile::tooLong() const {
  return LineError(0, "the line is longer than any line of this table can be (" + std::to_string(longestLine_) +
                          " characters)");
}

bool UnicodeTextWriter::create(Folder& folder, std::string_view name) {
  std::unique_ptr<OutputFile> file = folder.createOutput(name);
  if (!file) return false;
  out_ = std::make_unique<BufferedOutput>(std::move(file));
  return true;
}

void UnicodeTextWriter::writeString(TextView text) {
  if (out_->position() == 0) {
    static constexpr unsigned char kMark[2] = {0xFF, 0xFE};
    out_->write(kMark, 2);
  }
  if constexpr (std::endian::native == std::endian::little) {
    out_->write(text.data(), 2 * text.size());
  } else {
    encoded_.resize(2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      encoded_[2 * i] = static_cast<unsigned char>(text[i]);
      encoded_[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    out_->write(encoded_.data(), encoded_.size());
  }
}

void UnicodeTextWriter::commit() { out_->commit(); }

}  // namespace datcodec
