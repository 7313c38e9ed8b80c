#pragma once
// File names as people type them: "ItemName-e.dat" copied from another system
// is the same table file as "itemname-e.dat".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Files.h"

namespace datcodec {

// Lower-case ASCII letters; other characters as they are.
std::string asciiLower(std::string_view text);

// The name under which the file `name` is in `folder`: `name` itself when the
// folder has a file of exactly that name or none that differs from it only in
// ASCII letter case, else that file's name.
std::string nameInFolder(Folder& folder, std::string_view name);

// A folder in which files are found whatever the case of their names: a file
// is opened, and replaced by an output, under the name it has in the folder. A
// new file gets the name asked for.
class CaseBlindFolder final : public Folder {
 public:
  explicit CaseBlindFolder(std::unique_ptr<Folder> folder) : folder_(std::move(folder)) {}

  std::unique_ptr<InputFile> openInput(std::string_view name) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view name) override;
  std::vector<std::string> fileNames() override { return folder_->fileNames(); }
  std::string createFailure() const override { return folder_->createFailure(); }

 private:
  std::unique_ptr<Folder> folder_;
};

}  // namespace datcodec
