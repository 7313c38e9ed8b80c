// Files on disk through the Win32 API, with wide paths throughout.
//
// The output's temporary file is marked for deletion as soon as it is created
// (FileDispositionInfo), so that it goes when its handle closes, whether the
// run is discarded or the process ends in any way; commit() takes the mark
// back off just before MoveFileExW puts the file in place.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>

#include "core/Text.h"
#include "core/platform/Files.h"

namespace datcodec {
namespace {

// Paths as the wide calls take them; one too long for the classic limit gets
// the \\?\ prefix, which lifts it.
std::wstring win32Path(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  std::wstring text = full.make_preferred().wstring();
  if (text.size() < MAX_PATH - 12 || text.rfind(L"\\\\?\\", 0) == 0) return text;
  if (text.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + text.substr(2);
  return L"\\\\?\\" + text;
}

bool setDeleteOnClose(HANDLE h, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// ReadFile and WriteFile move at most this many bytes a call.
constexpr size_t kChunk = 1u << 30;

OVERLAPPED at(uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// A handle closed with the last owner: a scratch file's output and its inputs share one.
struct SharedHandle {
  explicit SharedHandle(HANDLE handle) : h(handle) {}
  ~SharedHandle() { CloseHandle(h); }
  SharedHandle(const SharedHandle&) = delete;
  SharedHandle& operator=(const SharedHandle&) = delete;
  HANDLE h;
};

// Writes n bytes at `offset`: with a handle opened for synchronous use, the
// offset in OVERLAPPED says where the write goes.
void writeAllAt(HANDLE h, uint64_t offset, const void* data, size_t n, const std::string& name) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t done = 0; done < n;) {
    OVERLAPPED o = at(offset + done);
    DWORD wrote = 0;
    const DWORD ask = static_cast<DWORD>(std::min(n - done, kChunk));
    if (!WriteFile(h, p + done, ask, &wrote, &o) || wrote == 0) throw fileError("write", name);
    done += wrote;
  }
}

class Win32InputFile final : public InputFile {
 public:
  Win32InputFile(HANDLE h, uint64_t size, std::string name, std::shared_ptr<SharedHandle> keep = nullptr)
      : h_(h), size_(size), name_(std::move(name)), keep_(std::move(keep)) {}
  ~Win32InputFile() override {
    if (!keep_) CloseHandle(h_);
  }

  uint64_t size() const override { return size_; }

  size_t readAt(uint64_t offset, void* dst, size_t n) const override {
    size_t done = 0;
    auto* out = static_cast<unsigned char*>(dst);
    while (done < n) {
      OVERLAPPED o = at(offset + done);
      DWORD got = 0;
      const DWORD ask = static_cast<DWORD>(std::min(n - done, kChunk));
      if (!ReadFile(h_, out + done, ask, &got, &o)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        throw fileError("read", name_);
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  HANDLE h_;
  uint64_t size_;
  std::string name_;
  std::shared_ptr<SharedHandle> keep_;  // the scratch file this reads, kept open
};

// A lock on "a run writes this file" that goes with its process: a named mutex
// (which exists while a handle on it is open) named after the target's full path.
class TargetLock {
 public:
  TargetLock() = default;
  TargetLock(TargetLock&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  TargetLock& operator=(TargetLock&&) = delete;
  ~TargetLock() {
    if (h_ != nullptr) CloseHandle(h_);
  }
  // False when another run holds the lock; true also when locking is not possible.
  bool acquire(const std::wstring& target) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a of the path, case folded as the file system does
    for (const wchar_t c : target) hash = (hash ^ static_cast<uint16_t>(std::towupper(c))) * 1099511628211ull;
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\datcodec-output-%016llx", static_cast<unsigned long long>(hash));
    h_ = CreateMutexW(nullptr, FALSE, name);
    if (h_ == nullptr) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(h_);
      h_ = nullptr;
      return false;
    }
    return true;
  }

 private:
  HANDLE h_ = nullptr;
};

class Win32OutputFile final : public OutputFile {
 public:
  Win32OutputFile(HANDLE h, bool marked, std::wstring tempPath, std::wstring target, std::string name, TargetLock lock)
      : h_(h),
        marked_(marked),
        tempPath_(std::move(tempPath)),
        target_(std::move(target)),
        name_(std::move(name)),
        lock_(std::move(lock)) {}
  ~Win32OutputFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    if (!marked_ && !tempPath_.empty()) DeleteFileW(tempPath_.c_str());
  }

  bool appendsInBackground() const override { return true; }
  void append(const void* data, size_t n) override { writeAt(end_, data, n); }

  void writeAt(uint64_t offset, const void* data, size_t n) override {
    writeAllAt(h_, offset, data, n, name_);
    end_ = std::max<uint64_t>(end_, offset + n);
  }

  void commit() override {
    if (!FlushFileBuffers(h_)) throw fileError("write", name_);
    // The file was made hidden while it was not yet the target; the target
    // keeps the attributes it had (a new one gets the usual ones).
    FILE_BASIC_INFO basic{};
    const DWORD targetAttributes = GetFileAttributesW(target_.c_str());
    basic.FileAttributes = targetAttributes != INVALID_FILE_ATTRIBUTES
                               ? targetAttributes & ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)
                               : FILE_ATTRIBUTE_NORMAL;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(h_, FileBasicInfo, &basic, sizeof basic)) throw fileError("write", name_);
    if (marked_ && !setDeleteOnClose(h_, false)) throw fileError("write", name_);
    if (!MoveFileExW(tempPath_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const IoError error = fileError("replace", name_);
      if (marked_) marked_ = setDeleteOnClose(h_, true);
      throw error;
    }
    tempPath_.clear();
    marked_ = false;
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) throw fileError("write", name_);
  }

 private:
  HANDLE h_;
  bool marked_;  // deleted by the system when its handle closes
  uint64_t end_ = 0;
  std::wstring tempPath_;
  std::wstring target_;
  std::string name_;
  TargetLock lock_;
};

class Win32Folder final : public Folder {
 public:
  explicit Win32Folder(std::filesystem::path path) : path_(std::move(path)) {}

  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    const std::wstring file = win32Path(path_ / pathFromUtf8(name));
    // Others may read the file meanwhile, but neither write, rename nor delete it.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    // A folder does not open this way; a device or a pipe does, and is refused.
    LARGE_INTEGER size{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
      CloseHandle(h);
      return nullptr;
    }
    return std::make_unique<Win32InputFile>(h, static_cast<uint64_t>(size.QuadPart), std::string(name));
  }

  std::unique_ptr<OutputFile> createOutput(std::string_view name) override {
    failure_.clear();
    const std::wstring target = win32Path(path_ / pathFromUtf8(name));
    TargetLock lock;
    if (!lock.acquire(target)) {
      failure_ = "another run is writing " + std::string(name) + "; it is left to that run";
      return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      failure_ = "cannot replace " + std::string(name) + ": it is read-only";
      return nullptr;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // ".servername-e.txt.1A2B3C4D", new each time: the process, the time and a counter.
      const unsigned unique = GetCurrentProcessId() * 2654435761u ^ static_cast<unsigned>(GetTickCount64()) ^
                              (counter.fetch_add(1) * 40503u);
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08X", unique);
      std::string tempName = ".";
      tempName.append(name).append(suffix);
      const std::wstring temp = win32Path(path_ / pathFromUtf8(tempName));
      // Nobody else may write the file while it is written.
      const HANDLE h = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) continue;
        failure_ = fileError("create", name).what();
        return nullptr;
      }
      const bool marked = setDeleteOnClose(h, true);
      return std::make_unique<Win32OutputFile>(h, marked, temp, target, std::string(name), std::move(lock));
    }
    return nullptr;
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
  std::string failure_;
};

// ---- Scratch files ----

class Win32ScratchFolder;

class Win32ScratchOutput final : public OutputFile {
 public:
  Win32ScratchOutput(Win32ScratchFolder& folder, std::shared_ptr<SharedHandle> file, std::string name)
      : folder_(folder), file_(std::move(file)), name_(std::move(name)) {}
  bool appendsInBackground() const override { return true; }
  void append(const void* data, size_t n) override {
    writeAllAt(file_->h, end_, data, n, name_);
    end_ += n;
  }
  void writeAt(uint64_t offset, const void* data, size_t n) override {
    writeAllAt(file_->h, offset, data, n, name_);
    end_ = std::max<uint64_t>(end_, offset + n);
  }
  void commit() override;

 private:
  Win32ScratchFolder& folder_;
  std::shared_ptr<SharedHandle> file_;
  uint64_t end_ = 0;
  std::string name_;
};

class Win32ScratchFolder final : public Folder {
 public:
  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    const auto it = files_.find(name);
    if (it == files_.end()) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(it->second->h, &size)) throw fileError("read", name);
    return std::make_unique<Win32InputFile>(it->second->h, static_cast<uint64_t>(size.QuadPart), std::string(name),
                                            it->second);
  }

  std::unique_ptr<OutputFile> createOutput(std::string_view name) override {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (n == 0 || n > MAX_PATH) return nullptr;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      const unsigned unique = GetCurrentProcessId() * 2654435761u ^ static_cast<unsigned>(GetTickCount64()) ^
                              (counter.fetch_add(1) * 40503u);
      wchar_t file[24];
      std::swprintf(file, 24, L"datcodec-%08X.tmp", unique);
      // Deleted by the system when the last handle on it closes, however the process ends.
      const HANDLE h = CreateFileW((std::wstring(folder, n) + file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) continue;
        return nullptr;
      }
      return std::make_unique<Win32ScratchOutput>(*this, std::make_shared<SharedHandle>(h), std::string(name));
    }
    return nullptr;
  }

  std::vector<std::string> fileNames() override {
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) names.push_back(name);
    return names;
  }

  void put(const std::string& name, std::shared_ptr<SharedHandle> file) { files_[name] = std::move(file); }

 private:
  std::map<std::string, std::shared_ptr<SharedHandle>, std::less<>> files_;
};

void Win32ScratchOutput::commit() { folder_.put(name_, std::move(file_)); }

}  // namespace

// Windows removes an abandoned temporary file itself, so both kinds are the same here.
std::unique_ptr<Folder> openDiskFolder(const std::filesystem::path& path, TemporaryFiles) {
  return std::make_unique<Win32Folder>(path);
}

std::unique_ptr<Folder> openScratchFolder() { return std::make_unique<Win32ScratchFolder>(); }

std::string lastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                 nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::u16string text;
  if (n > 0 && buffer != nullptr) text.assign(buffer, buffer + n);
  if (buffer != nullptr) LocalFree(buffer);
  // "Access is denied. " reads like strerror's "Permission denied".
  while (!text.empty() && (text.back() == u' ' || text.back() == u'.' || text.back() == u'\r' || text.back() == u'\n')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  return toUtf8(text);
}

}  // namespace datcodec
