#pragma once
// What every table keeps under arbitrary input, checked by the fuzz targets in
// this folder and by the regression tests that replay their findings.
//
// Inputs, one per target:
//   decode  byte 0 picks the table and the code page (pickTable), the rest is the .dat file
//   encode  byte 0 picks the table and the code page, the rest is the .txt file
//   text    byte 0 holds options (1 in the low three bits: repeat the rest to 4 KiB),
//           the rest is the text file, read through a 64-byte buffer so that lines
//           cross its end
//
// Each check runs the real decodeTable / encodeTable / CUnicodeTextFile and
// UnicodeTextWriter on files in a folder in memory (core/MemoryFolder.h) and
// returns an empty string when every property held, else a description of the
// one that failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"
#include "core/TableRun.h"

namespace datcodec::fuzz {

enum class Target { Decode, Encode, Text };

// The target named by "decode", "encode" or "text"; false for anything else.
bool targetFromName(std::string_view name, Target& target);

// The table (kind byte % 13 + 1) and the code page ((byte / 13) % count, the
// default first) that byte 0 of a decode or encode input picks.
struct Pick {
  const TableSpec* table;
  const CodePage* codePage;
};
Pick pickTable(uint8_t byte);
// How many code pages byte 0 chooses from.
inline constexpr int kPickedCodePages = 3;
// The byte that picks `kind` and code page `page` (0, the default, to kPickedCodePages - 1).
uint8_t pickByte(int kind, int page = 0);

// Replays one input of `target`; "" when every property held.
std::string checkInput(Target target, const uint8_t* data, size_t size);

// Decodes `dat` as `table`: the run completes or ends with the table's format
// message leaving no output; where decode, encode and decode complete, one more
// encode and decode give the same bytes and the same text (runs that would
// repeat one already made on the same input are not made again).
std::string checkDecode(const TableSpec& table, const CodePage& codePage, const uint8_t* dat, size_t size);
// Encodes `txt` as `table`: the run completes or ends with a message naming the
// text file and line leaving the old .dat in place; a completed .dat goes
// through checkDecode's round trip.
std::string checkEncode(const TableSpec& table, const CodePage& codePage, const uint8_t* txt, size_t size);
// Reads `file` with CUnicodeTextFile as an encode run does: the position moves
// on with every line, the lines are those of the file's encoding, and lines
// written back with UnicodeTextWriter read back the same.
std::string checkTextFile(const uint8_t* file, size_t size);

}  // namespace datcodec::fuzz
