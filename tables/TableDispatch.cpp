/*
 * Builds the table rows once from kDispatchRows and finds them by number, by name or by a
 * command-line word, guessing a near name when nothing matches exactly. decodeKind and encodeKind
 * run a found row's converter on a disk folder. The rows live in a function-local static, so every
 * pointer the lookups return stays valid for the rest of the program.
 */
#include "tables/Tables.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/FolderNames.h"

namespace datcodec {

const std::array<TableSpec, kTableCount>& tableDispatch() {
  // The lambda runs only on the first call. Kind is the index plus one, so kDispatchRows[0]
  // becomes kind 1, and the kind, radioId and shown that row.table() set are overwritten.
  static const std::array<TableSpec, kTableCount> rows = [] {
    std::array<TableSpec, kTableCount> built;
    for (int i = 0; i < kTableCount; ++i) {
      const DispatchRow& row = kDispatchRows[i];
      TableSpec& table = built[static_cast<size_t>(i)];
      table = row.table();
      table.kind = i + 1;
      table.radioId = row.radioId;
      table.shown = row.shown;
    }
    return built;
  }();
  return rows;
}

const TableSpec* findTable(TableKind kind) {
  // Kinds count from 1, so 0 and 14 both give nullptr.
  if (kind < 1 || kind > kTableCount) return nullptr;
  return &tableDispatch()[static_cast<size_t>(kind - 1)];
}

const TableSpec* findTable(std::string_view name) {
  // Only the input is lowercased, so a row matches only through its stored names as they stand.
  // The first match in kind order wins.
  const std::string lower = asciiLower(name);
  for (const TableSpec& row : tableDispatch()) {
    if (lower == row.baseName || lower == row.datName() || lower == row.txtName()) return &row;
  }
  return nullptr;
}

namespace {

// The number of single-character edits that turn `a` into `b`.
size_t editDistance(std::string_view a, std::string_view b) {
  // Keeps one row of the edit table: diagonal holds the previous row's value at j - 1 before it is
  // overwritten. Example: "armorgrp" against "armorgrp-fc" ends at 3, three insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The table whose base name is nearest to `name` (its extension set aside), when
// at most a third of its letters would have to change.
const TableSpec* nearestTable(std::string_view name) {
  std::string base = asciiLower(name);
  for (const char* extension : {".dat", ".txt"}) {
    // A name of four characters or fewer keeps its extension, so ".dat" stays whole. Because .dat
    // is checked first, "x.txt.dat" loses both and becomes "x".
    if (base.size() > 4 && base.ends_with(extension)) base.resize(base.size() - 4);
  }
  const TableSpec* nearest = nullptr;
  size_t best = 0;
  for (const TableSpec& row : tableDispatch()) {
    const size_t distance = editDistance(base, row.baseName);
    // Strict less-than keeps the earliest row among equal distances, which is the lowest kind.
    if (nearest == nullptr || distance < best) {
      nearest = &row;
      best = distance;
    }
  }
  // The limit is at least 2 edits. For "armorgrp-fc", 11 letters / 3 gives 3. nearest is set
  // because the dispatch is never empty.
  return best <= std::max<size_t>(2, std::string_view(nearest->baseName).size() / 3) ? nearest : nullptr;
}

}  // namespace

TableWord findTableWord(std::string_view word) {
  TableWord found;
  // Only one or two digits count as a number. "00" and "99" give nullptr with no nearest guess,
  // while "123" falls through to the name lookup.
  if (!word.empty() && word.size() <= 2 && word.find_first_not_of("0123456789") == std::string_view::npos) {
    int kind = 0;
    std::from_chars(word.data(), word.data() + word.size(), kind);
    found.table = findTable(kind);
    return found;
  }
  const size_t slash = word.find_last_of("/\\");
  std::string_view name = word;
  if (slash != std::string_view::npos) {
    // The folder drops the last separator, except that a leading one stays: "/x" gives "/".
    // "mods/itemname-e.dat" gives folder "mods" and name "itemname-e.dat".
    found.folder = std::string(word.substr(0, slash == 0 ? 1 : slash));
    name = word.substr(slash + 1);
  }
  found.table = findTable(name);
  if (found.table == nullptr) found.nearest = nearestTable(name);
  return found;
}

std::optional<RunOutcome> decodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage) {
  const TableSpec* row = findTable(kind);
  // An unknown kind or a row that is not present opens no folder and reports nothing.
  if (row == nullptr || !row->present()) return std::nullopt;
  CaseBlindFolder files(openDiskFolder(folder));
  return decodeTable(*row, files, reporter, codePage);
}

std::optional<RunOutcome> encodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage) {
  const TableSpec* row = findTable(kind);
  if (row == nullptr || !row->present()) return std::nullopt;
  CaseBlindFolder files(openDiskFolder(folder));
  return encodeTable(*row, files, reporter, codePage);
}

}  // namespace datcodec
