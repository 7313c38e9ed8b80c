// Files on disk through POSIX calls (with the Linux calls for unnamed files
// where they exist).
//
// An output is written to a file without a name (O_TMPFILE) in its target's
// folder and gets a name only on commit: linked in under a fresh temporary name,
// then renamed over the target, with the ending signals held back in between.
// Where the file system has no unnamed files, a named ".NAME.XXXXXX" is used;
// it is listed for the signal handler, which removes it on SIGINT, SIGTERM,
// SIGHUP and SIGXFSZ and then ends the process as the signal would have.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <utility>

#include "core/platform/Files.h"

namespace datcodec {
namespace {

// ---- Named temporary files and the ending signals ----

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

struct TemporaryName {
  std::atomic<int> state{0};  // 0 free, 1 being written, 2 a path the handler may remove
  char path[PATH_MAX]{};
};
// Few outputs are open at once (a run has one); a file beyond these is still
// removed on every ordinary path.
TemporaryName gTemporaryNames[16];

extern "C" void removeTemporaryFilesAndEnd(int signal) {
  for (TemporaryName& name : gTemporaryNames) {
    if (name.state.load(std::memory_order_acquire) == 2) ::unlink(name.path);
  }
  // End as the signal would have ended the process (a shell reports 130 for SIGINT).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void installSignalHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  for (const int signal : kEndingSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0) continue;
    // A signal ignored (nohup) stays ignored; a front end's own handler stays its own.
    if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO) != 0) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

// The ending signals held back for the life of this object.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Lists a named temporary file for the signal handler; -1 when the list is full.
int listTemporaryName(const std::string& path) {
  installSignalHandlers();
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(gTemporaryNames)); ++i) {
    TemporaryName& name = gTemporaryNames[i];
    int expected = 0;
    if (!name.state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) continue;
    std::memcpy(name.path, path.c_str(), path.size() + 1);
    name.state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void unlistTemporaryName(int slot) {
  if (slot >= 0) gTemporaryNames[slot].state.store(0, std::memory_order_release);
}

// ".NAME.1a2b3c" beside `target`, new each call.
std::string temporaryPathBeside(const std::filesystem::path& target) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

// ---- Where an output goes ----

// The file a path finally names once symbolic links are followed (the path
// itself when it is no link, or when the links go round in a circle).
std::filesystem::path finalTarget(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return at;
    link.resize(static_cast<size_t>(n));
    const std::filesystem::path next(link);
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return path;
}

// A lock on "a run writes this file" that goes with its process: the name of
// an abstract local socket (which no file system holds), made of the target's
// folder (device and inode) and file name.
class TargetLock {
 public:
  // False when another process holds the lock; true also when locking is not
  // possible here (the run then goes on unguarded, as it would without it).
  bool acquire(const std::filesystem::path& target) {
    struct stat folder {};
    if (::stat(target.parent_path().empty() ? "." : target.parent_path().c_str(), &folder) != 0) return true;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a of the file name
    for (const unsigned char c : target.filename().string()) hash = (hash ^ c) * 1099511628211ull;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "datcodec-output/%llx/%llx/%016llx",
                                static_cast<unsigned long long>(folder.st_dev),
                                static_cast<unsigned long long>(folder.st_ino), static_cast<unsigned long long>(hash));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return true;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
    const bool busy = errno == EADDRINUSE;
    ::close(fd_);
    fd_ = -1;
    return !busy;
  }
  TargetLock() = default;
  TargetLock(TargetLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TargetLock& operator=(TargetLock&&) = delete;
  ~TargetLock() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_ = -1;
};

// ---- Files ----

class PosixInputFile final : public InputFile {
 public:
  // `keep`: the scratch file whose descriptor this shares (then not closed here).
  PosixInputFile(int fd, uint64_t size, std::string name, std::shared_ptr<void> keep = nullptr)
      : fd_(fd), size_(size), name_(std::move(name)), keep_(std::move(keep)) {}
  ~PosixInputFile() override {
    if (!keep_) ::close(fd_);
  }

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
  std::shared_ptr<void> keep_;  // the scratch file this reads, kept open
};

void appendAll(int fd, const void* data, size_t n, const std::string& name) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::write(fd, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      throw fileError("write", name);
    }
    done += static_cast<size_t>(w);
  }
}

void writeAllAt(int fd, uint64_t offset, const void* data, size_t n, const std::string& name) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      throw fileError("write", name);
    }
    done += static_cast<size_t>(w);
  }
}

class PosixOutputFile final : public OutputFile {
 public:
  // `tempPath` is empty for an unnamed file; `slot` lists a named one for the signal handler.
  PosixOutputFile(int fd, std::string tempPath, int slot, std::filesystem::path target, std::string name,
                  TargetLock lock)
      : fd_(fd),
        tempPath_(std::move(tempPath)),
        slot_(slot),
        target_(std::move(target)),
        name_(std::move(name)),
        lock_(std::move(lock)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    unlistTemporaryName(slot_);
  }

  bool appendsInBackground() const override { return true; }
  void append(const void* data, size_t n) override {
    appendAll(fd_, data, n, name_);
    appended_ += n;
#ifdef SYNC_FILE_RANGE_WRITE
    // Writing back starts as the output grows, so that the wait for it in
    // commit() is short. It only starts it: an error shows in commit()'s fsync.
    if (appended_ - startedUpTo_ >= kWriteBackStep) {
      ::sync_file_range(fd_, static_cast<off_t>(startedUpTo_), static_cast<off_t>(appended_ - startedUpTo_),
                        SYNC_FILE_RANGE_WRITE);
      startedUpTo_ = appended_;
    }
#endif
  }
  void writeAt(uint64_t offset, const void* data, size_t n) override { writeAllAt(fd_, offset, data, n, name_); }

  void commit() override {
    if (::fsync(fd_) != 0 && errno != EINVAL) throw fileError("write", name_);
    // From here on the file has a name; an ending signal waits until it is the target.
    const SignalsHeld held;
    if (tempPath_.empty()) giveName();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw fileError("write", name_);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw fileError("replace", name_);
    tempPath_.clear();
  }

 private:
  // Links the unnamed file in under a fresh temporary name beside its target.
  void giveName() {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temp = temporaryPathBeside(target_);
      if (::linkat(fd_, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0 ||
          ::linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        tempPath_ = std::move(temp);
        return;
      }
      if (errno != EEXIST) break;
    }
    throw fileError("replace", name_);
  }

  static constexpr uint64_t kWriteBackStep = uint64_t{8} << 20;

  int fd_;
  uint64_t appended_ = 0;
  uint64_t startedUpTo_ = 0;  // writing back has been started for the bytes before it
  std::string tempPath_;
  int slot_;
  std::filesystem::path target_;
  std::string name_;
  TargetLock lock_;
};

// A new file without a name in `folder`, or -1 (errno says why; EOPNOTSUPP and
// the like when the file system has no unnamed files).
int openUnnamed(const std::filesystem::path& folder, mode_t mode) {
#ifdef O_TMPFILE
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
#else
  (void)folder;
  (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

bool noUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

class PosixFolder final : public Folder {
 public:
  PosixFolder(std::filesystem::path path, TemporaryFiles temporaryFiles)
      : path_(std::move(path)), temporaryFiles_(temporaryFiles) {}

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
    failure_.clear();
    const std::string shown(name);
    const std::filesystem::path target = finalTarget(path_ / pathFromUtf8(name));
    TargetLock lock;
    if (!lock.acquire(target)) {
      failure_ = "another run is writing " + shown + "; it is left to that run";
      return nullptr;
    }
    // The new file gets the target's owner, group and permissions (the owner
    // and group where this process may give them), or the usual ones for a new file.
    struct stat st {};
    mode_t mode = 0;
    bool replaces = false;
    if (::stat(target.c_str(), &st) == 0) {
      replaces = true;
      mode = st.st_mode & 07777;
      // Nobody may write a read-only file, not even by putting another in its place.
      if ((mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
        failure_ = "cannot replace " + shown + ": it is read-only";
        return nullptr;
      }
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    // An unnamed file gets its name through /proc/self/fd (or AT_EMPTY_PATH,
    // which needs a privilege); without /proc it could not be put in place.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    const auto takeTargetsAttributes = [&](int fd) {
      if (replaces && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
          ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
      }
      ::fchmod(fd, mode);  // after the owner, whose change may clear set-id bits
    };
    if (temporaryFiles_ == TemporaryFiles::Unnamed && canName) {
      const int fd = openUnnamed(target.parent_path(), mode);
      if (fd >= 0) {
        takeTargetsAttributes(fd);
        return std::make_unique<PosixOutputFile>(fd, std::string(), -1, target, shown, std::move(lock));
      }
      if (!noUnnamedFiles(errno)) {
        failure_ = fileError("create", shown).what();
        return nullptr;
      }
    }
    std::string tempPath = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = -1;
    int slot = -1;
    {
      const SignalsHeld held;  // listed before a signal can end the process
      fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
      if (fd >= 0) slot = listTemporaryName(tempPath);
    }
    if (fd < 0) {
      failure_ = fileError("create", shown).what();
      return nullptr;
    }
    takeTargetsAttributes(fd);
    return std::make_unique<PosixOutputFile>(fd, std::move(tempPath), slot, target, shown, std::move(lock));
  }

  std::string createFailure() const override { return failure_; }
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
  TemporaryFiles temporaryFiles_;
  std::string failure_;
};

// ---- Scratch files ----

struct ScratchFile {
  explicit ScratchFile(int descriptor) : fd(descriptor) {}
  ~ScratchFile() { ::close(fd); }
  int fd;
};

class ScratchFolder;

class ScratchOutputFile final : public OutputFile {
 public:
  ScratchOutputFile(ScratchFolder& folder, std::shared_ptr<ScratchFile> file, std::string name)
      : folder_(folder), file_(std::move(file)), name_(std::move(name)) {}
  bool appendsInBackground() const override { return true; }
  void append(const void* data, size_t n) override { appendAll(file_->fd, data, n, name_); }
  void writeAt(uint64_t offset, const void* data, size_t n) override { writeAllAt(file_->fd, offset, data, n, name_); }
  void commit() override;

 private:
  ScratchFolder& folder_;
  std::shared_ptr<ScratchFile> file_;
  std::string name_;
};

class ScratchFolder final : public Folder {
 public:
  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    const auto it = files_.find(name);
    if (it == files_.end()) return nullptr;
    struct stat st {};
    if (::fstat(it->second->fd, &st) != 0) throw fileError("read", name);
    return std::make_unique<PosixInputFile>(it->second->fd, static_cast<uint64_t>(st.st_size), std::string(name),
                                            it->second);
  }

  std::unique_ptr<OutputFile> createOutput(std::string_view name) override {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    int fd = openUnnamed(folder, 0600);
    if (fd < 0 && noUnnamedFiles(errno)) {
      // A name for no longer than it takes to remove it again.
      const SignalsHeld held;
      std::string path = (folder / "datcodec-scratch.XXXXXX").string();
      fd = ::mkostemp(path.data(), O_CLOEXEC);
      if (fd >= 0) ::unlink(path.c_str());
    }
    if (fd < 0) return nullptr;
    return std::make_unique<ScratchOutputFile>(*this, std::make_shared<ScratchFile>(fd), std::string(name));
  }

  std::vector<std::string> fileNames() override {
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) names.push_back(name);
    return names;
  }

  void put(const std::string& name, std::shared_ptr<ScratchFile> file) { files_[name] = std::move(file); }

 private:
  std::map<std::string, std::shared_ptr<ScratchFile>, std::less<>> files_;
};

void ScratchOutputFile::commit() { folder_.put(name_, std::move(file_)); }

}  // namespace

std::unique_ptr<Folder> openDiskFolder(const std::filesystem::path& path, TemporaryFiles temporaryFiles) {
  return std::make_unique<PosixFolder>(path, temporaryFiles);
}

std::unique_ptr<Folder> openScratchFolder() { return std::make_unique<ScratchFolder>(); }

std::string lastErrorText() { return std::strerror(errno); }

}  // namespace datcodec
