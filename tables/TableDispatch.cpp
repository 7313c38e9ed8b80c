#include "tables/Tables.h"

namespace datcodec {
namespace {

// A row whose converter has not been written yet: it is listed, but runs nothing.
TableSpec notPresent(int kind, const char* baseName) { return TableSpec{kind, baseName, {}, nullptr}; }

}  // namespace

const std::array<TableSpec, kTableCount>& tableDispatch() {
  static const std::array<TableSpec, kTableCount> rows = {
      notPresent(1, "itemname-e"),
      notPresent(2, "npcname-e"),
      serverNameTable(),
      notPresent(4, "skillname-e"),
      notPresent(5, "questname-e"),
      etcItemGroupTable(),
      weaponGroupTable(),
      notPresent(8, "npcgrp"),
      armorGroupTable(),
      notPresent(10, "skillgrp"),
      notPresent(11, "chargrp-fc"),
      staticObjectTable(),
      notPresent(13, "systemmsg-e"),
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
