#pragma once
// Buffered output over the file layer of core/platform/Files.h: writes gather in
// a buffer of up to 256 KiB that goes to the file in one call, and bytes already
// written (a record count) can be patched before the output is committed. For a
// file that appends in the background, a full buffer goes to the file on a
// thread of its own while the next one fills; the bytes arrive in order, and an
// error of that thread is thrown by the next call that hands over a buffer, patches
// or commits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/platform/Files.h"

namespace datcodec {

class BufferedOutput {
 public:
  explicit BufferedOutput(std::unique_ptr<OutputFile> file);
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

  ~BufferedOutput();

 private:
  class Writer;

  void writeSlow(const void* data, size_t n);
  void flush();
  // Waits until the background thread has written all it was given.
  void settle();

  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<unsigned char[]> buffer_;  // grows with the output, up to kMaxBuffer
  std::unique_ptr<unsigned char[]> spare_;   // the buffer being written in the background
  size_t capacity_ = 0;
  size_t used_ = 0;
  uint64_t flushed_ = 0;                     // bytes handed to the file
  bool alone_ = false;                       // no thread could be started for the writes
  std::unique_ptr<Writer> writer_;           // last: it goes before the buffers and the file
};

}  // namespace datcodec
