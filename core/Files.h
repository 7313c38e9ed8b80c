#pragma once
// Files behind a small interface of our own: reading at an offset, and output
// that replaces its target only when it is committed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datcodec {

// A file opened for reading. Reads go straight to the platform; callers buffer.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // False when the file cannot be opened (missing, a folder, no permission).
  bool open(const std::filesystem::path& path);
  uint64_t size() const { return size_; }
  // Reads up to n bytes at `offset`; returns how many were read (short only at the end).
  size_t readAt(uint64_t offset, void* dst, size_t n) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::filesystem::path path_;
};

// Output written to a temporary file in the target's folder and renamed over the
// target by commit(). Destroyed without commit(), it leaves the target untouched
// (or absent if it was absent) and removes the temporary file.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // False when the temporary file cannot be created.
  bool create(const std::filesystem::path& target);
  // Buffered; throws IoError when the platform fails.
  void write(const void* data, size_t n);
  // Bytes written so far.
  uint64_t position() const { return flushed_ + buffer_.size(); }
  // Overwrites bytes already written.
  void writeAt(uint64_t offset, const void* data, size_t n);
  void commit();
  const std::filesystem::path& target() const { return target_; }

 private:
  void flush();
  void discard();

  int fd_ = -1;
  uint64_t flushed_ = 0;
  std::vector<unsigned char> buffer_;
  std::filesystem::path target_;
  std::string tempPath_;
};

// The text of the platform's last error, for messages.
std::string lastErrorText();

}  // namespace datcodec
