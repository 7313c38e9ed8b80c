#pragma once
// A folder held in memory, with the contract of a disk folder (core/platform/Files.h):
// an output is invisible until it is committed and then replaces its target, an
// input keeps reading the version it opened. `check`, the fuzz targets and the
// table tests run on it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Files.h"

namespace datcodec {

class MemoryFolder final : public Folder {
 public:
  using Bytes = std::vector<uint8_t>;

  std::unique_ptr<InputFile> openInput(std::string_view name) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view name) override;
  std::vector<std::string> fileNames() override { return names(); }

  // Puts a file in place, replacing one of the same name.
  void put(std::string_view name, Bytes bytes);
  void put(std::string_view name, std::string_view bytes);
  // The same with bytes shared with the caller, who can no longer change them.
  void put(std::string_view name, std::shared_ptr<const Bytes> bytes);
  // The file's bytes, or nullptr when there is no such file.
  const Bytes* find(std::string_view name) const;
  // The same, kept alive by the caller whatever later happens to the file.
  std::shared_ptr<const Bytes> share(std::string_view name) const;
  // How many files the folder holds.
  size_t size() const { return files_.size(); }
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  void remove(std::string_view name);
  void clear() { files_.clear(); }
  // The names of the files, in order.
  std::vector<std::string> names() const;

 private:
  // A file's bytes are shared with the inputs that read them and never change;
  // a commit puts new bytes in their place.
  std::map<std::string, std::shared_ptr<const Bytes>, std::less<>> files_;
};

}  // namespace datcodec
