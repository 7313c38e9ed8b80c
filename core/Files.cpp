#include "core/Files.h"

#include <algorithm>

namespace datcodec {
namespace {

constexpr size_t kMaxBuffer = 1 << 18;
constexpr size_t kFirstBuffer = 1 << 10;

}  // namespace

void BufferedOutput::writeSlow(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (capacity_ < kMaxBuffer) {
    // Small outputs keep a small buffer; it doubles up to its full size.
    size_t grown = std::max(kFirstBuffer, capacity_);
    while (grown < kMaxBuffer && grown - used_ < n) grown *= 2;
    grown = std::min(grown, kMaxBuffer);
    auto bigger = std::make_unique<unsigned char[]>(grown);
    if (used_ > 0) std::memcpy(bigger.get(), buffer_.get(), used_);
    buffer_ = std::move(bigger);
    capacity_ = grown;
    if (n <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, p, n);
      used_ += n;
      return;
    }
  }
  flush();
  if (n >= capacity_) {
    file_->append(p, n);
    flushed_ += n;
    return;
  }
  std::memcpy(buffer_.get(), p, n);
  used_ = n;
}

void BufferedOutput::flush() {
  if (used_ == 0) return;
  file_->append(buffer_.get(), used_);
  flushed_ += used_;
  used_ = 0;
}

void BufferedOutput::writeAt(uint64_t offset, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (offset < flushed_) {
    const size_t before = static_cast<size_t>(std::min<uint64_t>(n, flushed_ - offset));
    file_->writeAt(offset, p, before);
    p += before;
    offset += before;
    n -= before;
  }
  if (n > 0) std::memcpy(buffer_.get() + (offset - flushed_), p, n);
}

void BufferedOutput::commit() {
  flush();
  file_->commit();
}

}  // namespace datcodec
