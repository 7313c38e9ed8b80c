// Files on disk through POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/platform/Files.h"

namespace datcodec {
namespace {

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, uint64_t size, std::string name) : fd_(fd), size_(size), name_(std::move(name)) {}
  ~PosixInputFile() override { ::close(fd_); }

  uint64_t size() const override { return size_; }

  size_t readAt(uint64_t offset, void* dst, size_t n) const override {
    size_t done = 0;
    auto* out = static_cast<unsigned char*>(dst);
    while (done < n) {
      const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        throw fileError("read", name_);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
  }

 private:
  int fd_;
  uint64_t size_;
  std::string name_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string tempPath, std::filesystem::path target, std::string name)
      : fd_(fd), tempPath_(std::move(tempPath)), target_(std::move(target)), name_(std::move(name)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  }

  void append(const void* data, size_t n) override {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < n;) {
      const ssize_t w = ::write(fd_, p + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        throw fileError("write", name_);
      }
      done += static_cast<size_t>(w);
    }
  }

  void writeAt(uint64_t offset, const void* data, size_t n) override {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (w < 0) {
        if (errno == EINTR) continue;
        throw fileError("write", name_);
      }
      done += static_cast<size_t>(w);
    }
  }

  void commit() override {
    if (::fsync(fd_) != 0 && errno != EINVAL) throw fileError("write", name_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw fileError("write", name_);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw fileError("replace", name_);
    tempPath_.clear();
  }

 private:
  int fd_;
  std::string tempPath_;
  std::filesystem::path target_;
  std::string name_;
};

class PosixFolder final : public Folder {
 public:
  explicit PosixFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    const std::filesystem::path file = path_ / pathFromUtf8(name);
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return std::make_unique<PosixInputFile>(fd, static_cast<uint64_t>(st.st_size), std::string(name));
  }

  std::unique_ptr<OutputFile> createOutput(std::string_view name) override {
    const std::filesystem::path target = path_ / pathFromUtf8(name);
    std::string tempName = ".";
    tempName += name;
    tempName += ".XXXXXX";
    std::string tempPath = (path_ / pathFromUtf8(tempName)).string();
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) return nullptr;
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
    ::fchmod(fd, mode);
    return std::make_unique<PosixOutputFile>(fd, std::move(tempPath), target, std::string(name));
  }

  std::vector<std::string> fileNames() override {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) names.push_back(pathToUtf8(it->path().filename()));
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<Folder> openDiskFolder(const std::filesystem::path& path) { return std::make_unique<PosixFolder>(path); }

std::string lastErrorText() { return std::strerror(errno); }

}  // namespace datcodec
