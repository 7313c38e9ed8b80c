#include "core/UnicodeTextFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Errors.h"

namespace datcodec {
namespace {

constexpr size_t kTextBuffer = 1 << 18;

// Appends UTF-8 bytes as UTF-16; a malformed sequence gives U+FFFD per byte.
void appendUtf8(Text& out, const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t need = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if ((b & 0xE0) == 0xC0) need = 1, cp = b & 0x1Fu, min = 0x80;
    else if ((b & 0xF0) == 0xE0) need = 2, cp = b & 0x0Fu, min = 0x800;
    else if ((b & 0xF8) == 0xF0) need = 3, cp = b & 0x07u, min = 0x10000;
    bool ok = need > 0;
    for (size_t k = 1; ok && k <= need; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += need + 1;
  }
}

}  // namespace

bool CUnicodeTextFile::Open(const std::filesystem::path& path, uint32_t mode) {
  mode_ = mode;
  encoding_ = Encoding::Ansi8;
  reading_ = false;
  out_.reset();
  if ((mode & (modeCreate | modeWrite)) != 0) {
    auto out = std::make_unique<OutputFile>();
    if (!out->create(path)) return false;
    out_ = std::move(out);
    return true;
  }
  if (!in_.open(path)) return false;
  buffer_.resize(kTextBuffer);
  at_ = end_ = 0;
  bufferOffset_ = 0;
  reading_ = true;
  unsigned char head[3] = {0, 0, 0};
  const size_t got = in_.readAt(0, head, 3);
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    encoding_ = Encoding::Utf16LE;
  } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    encoding_ = Encoding::Utf16BE;
  } else if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    encoding_ = Encoding::Utf8;
  }
  return true;
}

bool CUnicodeTextFile::fillBuffer() {
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    bufferOffset_ += at_;
    end_ -= at_;
    at_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const uint64_t from = bufferOffset_ + end_;
  if (from >= in_.size()) return false;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - end_, in_.size() - from));
  const size_t got = in_.readAt(from, buffer_.data() + end_, want);
  end_ += got;
  return got > 0;
}

bool CUnicodeTextFile::ReadString(Text& line) {
  line.clear();
  if (!reading_) return false;
  // The byte order mark is skipped by the first read.
  if (GetPosition() == 0) {
    const size_t mark = encoding_ == Encoding::Utf8 ? 3 : (encoding_ == Encoding::Ansi8 ? 0 : 2);
    while (end_ - at_ < mark && fillBuffer()) {
    }
    at_ += std::min(mark, end_ - at_);
  }
  const bool wide = encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE;
  const size_t unit = wide ? 2 : 1;
  // Find the line end, refilling as needed; the line's bytes stay in the buffer.
  size_t scan = at_;
  size_t lineEnd = 0;  // one past the LF, or the end of the data
  bool found = false;
  for (;;) {
    if (!wide) {
      const void* hit = std::memchr(buffer_.data() + scan, '\n', end_ - scan);
      if (hit != nullptr) {
        lineEnd = static_cast<size_t>(static_cast<const unsigned char*>(hit) - buffer_.data()) + 1;
        found = true;
        break;
      }
      scan = end_;
    } else {
      const unsigned char lo = encoding_ == Encoding::Utf16LE ? 0x0A : 0x00;
      const unsigned char hi = encoding_ == Encoding::Utf16LE ? 0x00 : 0x0A;
      for (; scan + 1 < end_; scan += 2) {
        if (buffer_[scan] == lo && buffer_[scan + 1] == hi) {
          lineEnd = scan + 2;
          found = true;
          break;
        }
      }
      if (found) break;
    }
    const size_t consumed = at_;
    if (!fillBuffer()) break;
    scan -= consumed;  // the buffer moved down by what was consumed before it
  }
  if (!found) lineEnd = end_;
  if (lineEnd == at_) return false;  // end of file, nothing read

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
      appendUtf8(line, p, n);
      break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      const bool le = encoding_ == Encoding::Utf16LE;
      line.resize(n / 2);
      for (size_t i = 0; i < n / 2; ++i) {
        line[i] = le ? static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8)
                     : static_cast<char16_t>(p[2 * i] << 8 | p[2 * i + 1]);
      }
      if (n % 2 != 0) line.push_back(p[n - 1]);  // a stray last byte is kept, not dropped
      break;
    }
  }
  if (!line.empty() && line.back() == u'\r') line.pop_back();
  return true;
}

void CUnicodeTextFile::WriteString(TextView text) {
  if (!out_) return;
  if (out_->position() == 0 && (mode_ & UnicodeWrite) != 0) {
    static constexpr unsigned char kMark[2] = {0xFF, 0xFE};
    out_->write(kMark, 2);
  }
  if ((mode_ & UnicodeWrite) != 0) {
    encoded_.resize(2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      encoded_[2 * i] = static_cast<unsigned char>(text[i]);
      encoded_[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
  } else {
    // Without UnicodeWrite the text is written as 8-bit, one byte per unit.
    encoded_.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) encoded_[i] = static_cast<unsigned char>(text[i]);
  }
  out_->write(encoded_.data(), encoded_.size());
}

uint64_t CUnicodeTextFile::GetPosition() const {
  if (out_) return out_->position();
  return reading_ ? bufferOffset_ + at_ : 0;
}

uint64_t CUnicodeTextFile::GetLength() const {
  if (out_) return out_->position();
  return reading_ ? in_.size() : 0;
}

void CUnicodeTextFile::Close() {
  if (out_) {
    out_->commit();
    out_.reset();
  }
  reading_ = false;
}

}  // namespace datcodec
