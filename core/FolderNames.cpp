/*
 * Finds a file under a name that may differ in ASCII letter case. An exact name in the listing
 * wins; otherwise the smallest name that matches without regard to case is used, and
 * CaseBlindFolder uses that name to open or replace files.
 */
#include "core/FolderNames.h"

#include <algorithm>

namespace datcodec {

// Only bytes 'A' to 'Z' change, so bytes of UTF-8 sequences pass through.
std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string nameInFolder(Folder& folder, std::string_view name) {
  const std::vector<std::string> names = folder.fileNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
  const std::string wanted = asciiLower(name);
  // The same choice on every listing order: the smallest of the names that match.
  const std::string* found = nullptr;
  for (const std::string& candidate : names) {
    if (asciiLower(candidate) == wanted && (found == nullptr || candidate < *found)) found = &candidate;
  }
  return found != nullptr ? *found : std::string(name);
}

std::unique_ptr<InputFile> CaseBlindFolder::openInput(std::string_view name) {
  std::unique_ptr<InputFile> file = folder_->openInput(name);
  // The direct open comes first, so a name that is already right costs no listing.
  if (file) return file;
  const std::string actual = nameInFolder(*folder_, name);
  return actual == name ? nullptr : folder_->openInput(actual);
}

std::unique_ptr<OutputFile> CaseBlindFolder::createOutput(std::string_view name) {
  // Resolving through the listing makes an output for "ItemName-e.dat" replace an existing
  // "itemname-e.dat" rather than add a second file.
  return folder_->createOutput(nameInFolder(*folder_, name));
}

}  // namespace datcodec
