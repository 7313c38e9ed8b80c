#pragma once
// Buffered output over the file layer of core/platform/Files.h: writes gather in
// a buffer of up to 256 KiB that goes to the file in one call, and bytes already
// written (a record count) can be patched before the output is committed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/platform/Files.h"

namespace datcodec {

class BufferedOutput {
 public:
  explicit BufferedOutput(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void write(const void* data, size_t n) {
    if (n == 0) return;  // an empty text may have no data at all
    if (n <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, data, n);
      used_ += n;
      return;
    }
    writeSlow(data, n);
  }
  // Bytes written so far.
  uint64_t position() const { return flushed_ + used_; }
  // Overwrites bytes already written.
  void writeAt(uint64_t offset, const void* data, size_t n);
  // Writes what is buffered and puts the file in its target's place. Without
  // commit(), the target stays as it was.
  void commit();

 private:
  void writeSlow(const void* data, size_t n);
  void flush();

  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<unsigned char[]> buffer_;  // grows with the output, up to kMaxBuffer
  size_t capacity_ = 0;
  size_t used_ = 0;
  uint64_t flushed_ = 0;
};

}  // namespace datcodec
