#include "tables/Tables.h"

namespace datcodec {

const std::array<TableSpec, kTableCount>& tableDispatch() {
  static const std::array<TableSpec, kTableCount> rows = [] {
    std::array<TableSpec, kTableCount> built;
    for (int i = 0; i < kTableCount; ++i) {
      const DispatchRow& row = kDispatchRows[i];
      TableSpec& spec = built[static_cast<size_t>(i)];
      spec = row.table();
      spec.kind = i + 1;
      spec.radioId = row.radioId;
      spec.shown = row.shown;
    }
    return built;
  }();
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

std::optional<RunOutcome> decodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage) {
  const TableSpec* row = findTable(kind);
  if (row == nullptr || !row->present()) return std::nullopt;
  return decodeTable(*row, folder, reporter, codePage);
}

std::optional<RunOutcome> encodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage) {
  const TableSpec* row = findTable(kind);
  if (row == nullptr || !row->present()) return std::nullopt;
  return encodeTable(*row, folder, reporter, codePage);
}

}  // namespace datcodec
