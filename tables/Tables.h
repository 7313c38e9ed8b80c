#pragma once
// The tables. Each unit under names/ and groups/ defines its own row; the
// dispatch below lists them, and a table's place in that list is its TableKind.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/TableRun.h"

namespace datcodec {

// A table's number: its place in the dispatch, from 1.
using TableKind = int;

// The rows each table unit defines.
TableSpec itemNameTable();
TableSpec npcNameTable();
TableSpec serverNameTable();
TableSpec skillNameTable();
TableSpec questNameTable();
TableSpec etcItemGroupTable();
TableSpec weaponGroupTable();
TableSpec npcGroupTable();
TableSpec armorGroupTable();
TableSpec skillGroupTable();
TableSpec charGroupTable();
TableSpec staticObjectTable();
TableSpec systemMessageTable();

// One row of the dispatch: the table, the window's radio button that chooses
// it, and whether the window shows that button.
struct DispatchRow {
  TableSpec (*table)();
  int radioId;
  bool shown;
};

// The dispatch, in TableKind order.
inline constexpr DispatchRow kDispatchRows[] = {
    {itemNameTable, 1001, true},       // 1
    {npcNameTable, 1002, true},        // 2
    {serverNameTable, 1003, true},     // 3
    {skillNameTable, 1004, true},      // 4
    {questNameTable, 1005, true},      // 5
    {etcItemGroupTable, 1011, false},  // 6
    {weaponGroupTable, 1012, false},   // 7
    {npcGroupTable, 1013, false},      // 8
    {armorGroupTable, 1014, false},    // 9
    {skillGroupTable, 1007, false},    // 10
    {charGroupTable, 1010, false},     // 11
    {staticObjectTable, 1015, true},   // 12
    {systemMessageTable, 1016, true},  // 13
};
inline constexpr int kTableCount = static_cast<int>(std::size(kDispatchRows));

// The rows in TableKind order, with kind, radioId and shown filled in from the dispatch.
const std::array<TableSpec, kTableCount>& tableDispatch();

// The row of `kind`, or nullptr for anything outside 1 to kTableCount.
const TableSpec* findTable(TableKind kind);
// The row whose base name, .dat name or .txt name is `name`, in any ASCII
// letter case, or nullptr.
const TableSpec* findTable(std::string_view name);

// What a table word of a command line names: a table number ("3"), a base name
// or file name in any letter case ("ItemName-e.dat"), or such a name after a
// folder ("mods/itemname-e.dat", "/" or "\\" between the parts).
struct TableWord {
  const TableSpec* table = nullptr;    // nullptr: the word names no table
  std::string folder;                  // the folder part of a path; empty for a plain name
  const TableSpec* nearest = nullptr;  // when no table: the one whose name is nearest, if any is near
};
TableWord findTableWord(std::string_view word);

// Runs the table of `kind`; an unknown kind or a row without a converter does
// nothing, reports nothing and gives nullopt.
std::optional<RunOutcome> decodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage);
std::optional<RunOutcome> encodeKind(TableKind kind, const std::filesystem::path& folder,
                                     ConversionReporter& reporter, const CodePage& codePage);

}  // namespace datcodec
