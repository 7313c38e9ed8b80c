#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Errors.h"

namespace datcodec {
namespace {

constexpr size_t kOutputBuffer = 1 << 18;

std::string describe(const std::string& action, const std::filesystem::path& path) {
  return "cannot " + action + " " + path.filename().string() + ": " + lastErrorText();
}

}  // namespace

std::string lastErrorText() { return std::strerror(errno); }

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::filesystem::path& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = static_cast<uint64_t>(st.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  return true;
}

size_t InputFile::readAt(uint64_t offset, void* dst, size_t n) const {
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(dst);
  while (done < n) {
    const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw IoError(describe("read", path_));
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(const std::filesystem::path& target) {
  discard();
  target_ = target;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  tempPath_ = (folder / name).string();
  fd_ = ::mkstemp(tempPath_.data());
  if (fd_ < 0) {
    tempPath_.clear();
    return false;
  }
  // The new file gets the target's permissions, or the usual ones for a new file.
  struct stat st {};
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  flushed_ = 0;
  buffer_.clear();
  buffer_.reserve(kOutputBuffer);
  return true;
}

void OutputFile::write(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  if (buffer_.size() + n > kOutputBuffer) {
    flush();
    if (n >= kOutputBuffer) {
      size_t done = 0;
      while (done < n) {
        const ssize_t w = ::write(fd_, p + done, n - done);
        if (w < 0) {
          if (errno == EINTR) continue;
          throw IoError(describe("write", target_));
        }
        done += static_cast<size_t>(w);
      }
      flushed_ += n;
      return;
    }
  }
  buffer_.insert(buffer_.end(), p, p + n);
}

void OutputFile::flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t w = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      throw IoError(describe("write", target_));
    }
    done += static_cast<size_t>(w);
  }
  flushed_ += buffer_.size();
  buffer_.clear();
}

void OutputFile::writeAt(uint64_t offset, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t at = offset + i;
    if (at >= flushed_) {
      buffer_[static_cast<size_t>(at - flushed_)] = p[i];
    } else {
      if (::pwrite(fd_, p + i, 1, static_cast<off_t>(at)) != 1) throw IoError(describe("write", target_));
    }
  }
}

void OutputFile::commit() {
  flush();
  if (::fsync(fd_) != 0 && errno != EINVAL) throw IoError(describe("write", target_));
  if (::close(fd_) != 0) {
    fd_ = -1;
    throw IoError(describe("write", target_));
  }
  fd_ = -1;
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw IoError(describe("replace", target_));
  tempPath_.clear();
}

void OutputFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

}  // namespace datcodec
