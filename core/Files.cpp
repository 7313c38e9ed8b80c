#include "core/Files.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace datcodec {
namespace {

constexpr size_t kMaxBuffer = 1 << 18;
constexpr size_t kFirstBuffer = 1 << 10;

}  // namespace

// The thread that appends full buffers to the file, one at a time, in the order given.
class BufferedOutput::Writer {
 public:
  explicit Writer(OutputFile& file) : file_(file), thread_([this] { run(); }) {}
  ~Writer() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Hands over n bytes at `data`, which stay untouched until settle() returns.
  void hand(const unsigned char* data, size_t n) {
    settle();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      data_ = data;
      size_ = n;
      busy_ = true;
    }
    changed_.notify_all();
  }

  // Waits for the bytes handed over; throws what appending them threw.
  void settle() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (error_) std::rethrow_exception(error_);
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (stop_) return;
      std::exception_ptr error;
      lock.unlock();
      try {
        file_.append(data_, size_);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error && !error_) error_ = error;
      busy_ = false;
      changed_.notify_all();
    }
  }

  OutputFile& file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is ready
};

BufferedOutput::BufferedOutput(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

BufferedOutput::~BufferedOutput() = default;

void BufferedOutput::settle() {
  if (writer_) writer_->settle();
}

void BufferedOutput::writeSlow(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (capacity_ < kMaxBuffer) {
    // Small outputs keep a small buffer; it doubles up to its full size.
    size_t grown = std::max(kFirstBuffer, capacity_);
    while (grown < kMaxBuffer && grown - used_ < n) grown *= 2;
    grown = std::min(grown, kMaxBuffer);
    auto bigger = std::make_unique_for_overwrite<unsigned char[]>(grown);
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
    settle();
    file_->append(p, n);
    flushed_ += n;
    return;
  }
  std::memcpy(buffer_.get(), p, n);
  used_ = n;
}

void BufferedOutput::flush() {
  if (used_ == 0) return;
  // Only an output that filled its full buffer once gets the thread.
  if (!writer_ && !alone_ && capacity_ == kMaxBuffer && file_->appendsInBackground()) {
    try {
      spare_ = std::make_unique_for_overwrite<unsigned char[]>(kMaxBuffer);
      writer_ = std::make_unique<Writer>(*file_);
    } catch (const std::system_error&) {
      alone_ = true;  // no thread to be had (a process limit): the writes stay on this one
    }
  }
  if (writer_) {
    writer_->hand(buffer_.get(), used_);
    std::swap(buffer_, spare_);
  } else {
    file_->append(buffer_.get(), used_);
  }
  flushed_ += used_;
  used_ = 0;
}

void BufferedOutput::writeAt(uint64_t offset, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (offset < flushed_) {
    settle();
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
  settle();
  writer_.reset();  // the file is committed with no other thread of ours running
  file_->commit();
}

}  // namespace datcodec
