#include "tables/Tables.h"

namespace datcodec {

const std::array<TableSpec, kTableCount>& tableDispatch() {
  static const std::array<TableSpec, kTableCount> rows = {
      itemNameTable(),
      npcNameTable(),
      serverNameTable(),
      skillNameTable(),
      questNameTable(),
      etcItemGroupTable(),
      weaponGroupTable(),
      npcGroupTable(),
      armorGroupTable(),
      skillGroupTable(),
      charGroupTable(),
      staticObjectTable(),
      systemMessageTable(),
  };
  return rows;
}

const TableSpec* findTable(TableKind kind) {
  if (kind < 1 || kind > kTableCount) return nullptr;
  return &tableDispatch()[static_cast<size_t>(kind - 1)];
}

const TableSpec* findTable(std::string_view name) {
  for (const TableSpec& row : tableDispatch()) {
    if (name == row.baseName || name == row.datName() || name == row.txtName()) return &row;
  }
  return nullptr;
}

bool decodeKind(TableKind kind, const std::filesystem::path& folder, ConversionReporter& reporter,
                const CodePage& codePage, RunOutcome* outcome) {
  const TableSpec* row = findTable(kind);
  if (row == nullptr || !row->present()) return false;
  const RunOutcome result = decodeTable(*row, folder, reporter, codePage);
  if (outcome != nullptr) *outcome = result;
  return true;
}

bool encodeKind(TableKind kind, const std::filesystem::path& folder, ConversionReporter& reporter,
                const CodePage& codePage, RunOutcome* outcome) {
  const TableSpec* row = findTable(kind);
  if (row == nullptr || !row->present()) return false;
  const RunOutcome result = encodeTable(*row, folder, reporter, codePage);
  if (outcome != nullptr) *outcome = result;
  return true;
}

}  // namespace datcodec
