#pragma once
// The thirteen tables. Each unit under names/ and groups/ defines its own row;
// the dispatch lists them by TableKind.
#include <array>
#include <string>
#include <string_view>

#include "core/TableRun.h"

namespace datcodec {

// The selected table: 0 is nothing chosen, 1 to 13 the tables.
using TableKind = int;
inline constexpr int kTableCount = 13;

// The dispatch: one row per TableKind 1 to 13, in that order.
const std::array<TableSpec, kTableCount>& tableDispatch();

// The row of `kind`, or nullptr for 0 and anything outside 1 to 13.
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

// Runs the table of `kind`; kind 0, an unknown kind or a row without a
// converter does nothing and reports nothing (returns false).
bool decodeKind(TableKind kind, const std::filesystem::path& folder, ConversionReporter& reporter,
                const CodePage& codePage, RunOutcome* outcome = nullptr);
bool encodeKind(TableKind kind, const std::filesystem::path& folder, ConversionReporter& reporter,
                const CodePage& codePage, RunOutcome* outcome = nullptr);

// The rows each table unit defines.
TableSpec itemNameTable();         // 1
TableSpec npcNameTable();          // 2
TableSpec serverNameTable();       // 3
TableSpec skillNameTable();        // 4
TableSpec questNameTable();        // 5
TableSpec etcItemGroupTable();     // 6
TableSpec weaponGroupTable();      // 7
TableSpec npcGroupTable();         // 8
TableSpec armorGroupTable();       // 9
TableSpec skillGroupTable();       // 10
TableSpec charGroupTable();        // 11
TableSpec staticObjectTable();     // 12
TableSpec systemMessageTable();    // 13

}  // namespace datcodec
