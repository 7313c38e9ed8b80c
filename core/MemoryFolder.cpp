/*
 * Keeps a folder of files in memory, each name mapped to a shared byte vector that is never
 * changed in place. Inputs keep a pointer to the bytes they opened, so a later put or remove
 * leaves what they read alone. Outputs gather bytes in their own buffer, which the folder cannot
 * see until commit hands it to put, and put then replaces any file of that name.
 */
#include "core/MemoryFolder.h"

#include <algorithm>
#include <cstring>

namespace datcodec {
namespace {

class MemoryInputFile final : public InputFile {
 public:
  explicit MemoryInputFile(std::shared_ptr<const MemoryFolder::Bytes> bytes) : bytes_(std::move(bytes)) {}

  uint64_t size() const override { return bytes_->size(); }

  size_t readAt(uint64_t offset, void* dst, size_t n) const override {
    // An offset at or past the end, or a zero count, reads nothing and leaves dst untouched.
    if (offset >= bytes_->size() || n == 0) return 0;
    // Clamps to the bytes left: size 10, offset 8, n 5 copies 2.
    const size_t take = static_cast<size_t>(std::min<uint64_t>(n, bytes_->size() - offset));
    std::memcpy(dst, bytes_->data() + offset, take);
    return take;
  }

 private:
  std::shared_ptr<const MemoryFolder::Bytes> bytes_;
};

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}

  void append(const void* data, size_t n) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void writeAt(uint64_t offset, const void* data, size_t n) override {
    // Only bytes already appended can be overwritten. Comparing n with size minus offset avoids
    // overflowing offset plus n: size 10, offset 8, n 3 throws.
    if (offset > bytes_.size() || n > bytes_.size() - offset) throw IoError("cannot write " + name_ + ": past its end");
    if (n > 0) std::memcpy(bytes_.data() + offset, data, n);
  }
  void commit() override { folder_.put(name_, std::move(bytes_)); }

 private:
  // The folder must outlive the output until it commits.
  MemoryFolder& folder_;
  std::string name_;
  MemoryFolder::Bytes bytes_;
};

}  // namespace

std::unique_ptr<InputFile> MemoryFolder::openInput(std::string_view name) {
  const auto it = files_.find(name);
  if (it == files_.end()) return nullptr;
  // The input shares the bytes current now; a later commit under this name does not reach it.
  return std::make_unique<MemoryInputFile>(it->second);
}

std::unique_ptr<OutputFile> MemoryFolder::createOutput(std::string_view name) {
  return std::make_unique<MemoryOutputFile>(*this, std::string(name));
}

void MemoryFolder::put(std::string_view name, Bytes bytes) { put(name, std::make_shared<const Bytes>(std::move(bytes))); }

void MemoryFolder::put(std::string_view name, std::shared_ptr<const Bytes> shared) {
  // The std::less<> comparator lets a string_view key be looked up without building a string.
  const auto it = files_.find(name);
  if (it == files_.end()) {
    files_.emplace(std::string(name), std::move(shared));
  } else {
    // Inputs opened earlier still hold the old bytes.
    it->second = std::move(shared);
  }
}

void MemoryFolder::put(std::string_view name, std::string_view bytes) { put(name, Bytes(bytes.begin(), bytes.end())); }

const MemoryFolder::Bytes* MemoryFolder::find(std::string_view name) const {
  const auto it = files_.find(name);
  // The pointer stays valid only until the entry is replaced or removed, unless the old bytes are
  // shared elsewhere.
  return it == files_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const MemoryFolder::Bytes> MemoryFolder::share(std::string_view name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : it->second;
}

void MemoryFolder::remove(std::string_view name) {
  const auto it = files_.find(name);
  if (it != files_.end()) files_.erase(it);
}

std::vector<std::string> MemoryFolder::names() const {
  std::vector<std::string> out;
  out.reserve(files_.size());
  // Names come out in the map's sorted order.
  for (const auto& entry : files_) out.push_back(entry.first);
  return out;
}

}  // namespace datcodec
