// Tables as people name them on a command line, and files whatever the case of their names.
#include "cli/ProgressLine.h"
#include "core/FolderNames.h"

#include "TestSupport.h"

namespace datcodec::test {
namespace {

TEST(TableNames, AWordNamesATableByNumberNameOrPath) {
  struct Case {
    const char* word;
    int kind;  // 0: none
    std::string folder;
    const char* nearest;  // when none
  };
  // A word may be a table number, a base name with or without .dat or .txt in any case, or a path.
  // The folder part is kept, and a backslash also separates. 0 and 14 name no table. A close
  // misspelling gets a nearest name; an unknown extension or an unrelated word gets none.
  const Case cases[] = {
      {"3", 3, "", nullptr},
      {"13", 13, "", nullptr},
      {"0", 0, "", nullptr},
      {"14", 0, "", nullptr},
      {"servername-e", 3, "", nullptr},
      {"ItemName-e.DAT", 1, "", nullptr},
      {"SYSTEMMSG-E.TXT", 13, "", nullptr},
      {"mods/itemname-e.dat", 1, "mods", nullptr},
      {"a/b/NpcGrp.dat", 8, "a/b", nullptr},
      {"/itemname-e.txt", 1, "/", nullptr},
      {"mods\\skillgrp.dat", 10, "mods", nullptr},
      {"itemnmae-e", 0, "", "itemname-e"},
      {"servername.dat", 0, "", "servername-e"},
      {"mods/weapongrps.txt", 0, "mods", "weapongrp"},
      {"itemname-e.bin", 0, "", nullptr},
      {"completely-different", 0, "", nullptr},
      {"", 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const TableWord word = findTableWord(c.word);
    // A null table compares as kind 0 and a null nearest as a null string, so one row covers both
    // outcomes.
    EXPECT_EQ(word.table != nullptr ? word.table->kind : 0, c.kind);
    EXPECT_EQ(word.folder, c.folder);
    EXPECT_STREQ(word.nearest != nullptr ? word.nearest->baseName : nullptr, c.nearest);
  }
}

TEST(TableNames, AFolderFindsFilesWhateverTheirCase) {
  auto memory = std::make_unique<MemoryFolder>();
  MemoryFolder& files = *memory;
  files.put("ItemName-e.dat", std::string_view("old dat"));
  files.put("ItemName-e.txt", std::string_view("old txt"));
  files.put("npcname-e.dat", std::string_view("exact"));
  files.put("NPCNAME-E.DAT", std::string_view("other case"));
  // A name matches a stored file whatever its case. An exact match wins when two names differ only
  // in case, and a name with no match comes back as asked.
  CaseBlindFolder folder(std::move(memory));

  EXPECT_EQ(nameInFolder(folder, "itemname-e.dat"), "ItemName-e.dat");
  EXPECT_EQ(nameInFolder(folder, "npcname-e.dat"), "npcname-e.dat");
  EXPECT_EQ(nameInFolder(folder, "servername-e.dat"), "servername-e.dat");
  const auto in = folder.openInput("itemname-e.dat");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->size(), 7u);
  // A missing file opens as null.
  EXPECT_EQ(folder.openInput("servername-e.dat"), nullptr);

  // An output replaces the file as it is named; a new one gets the name asked for.
  for (const char* name : {"itemname-e.txt", "servername-e.txt"}) {
    auto out = folder.createOutput(name);
    out->append("new", 3);
    out->commit();
  }
  // ItemName-e.txt kept its stored case, and servername-e.txt took the asked name. The list is in
  // byte order, so NPCNAME-E.DAT precedes npcname-e.dat.
  EXPECT_EQ(files.names(), (std::vector<std::string>{"ItemName-e.dat", "ItemName-e.txt", "NPCNAME-E.DAT",
                                                      "npcname-e.dat", "servername-e.txt"}));
  EXPECT_EQ(*files.find("ItemName-e.txt"), (Bytes{'n', 'e', 'w'}));
}

TEST(TableNames, TheProgressLineFitsTheTerminal) {
  // Width 0 gives the full line: a 30-cell bar, so 50% fills 15 cells. Then comes the percent
  // right-aligned in three columns with a '%', then the status. At 80 columns 100% still fits
  // whole.
  EXPECT_EQ(progressLine("servername-e", 50, "Decoding...", 0),
            "servername-e [###############...............]  50% Decoding...");
  EXPECT_EQ(progressLine("servername-e", 100, "Completed", 80),
            "servername-e [##############################] 100% Completed");
  for (int columns : {60, 40, 30, 12, 2}) {
    SCOPED_TRACE(columns);
    const std::string line = progressLine("systemmsg-e", 37, "Restoring...", columns);
    // Even at 2 columns the line stays at most one short of the width and never breaks.
    EXPECT_LE(line.size(), static_cast<size_t>(columns - 1));
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // The bar shrinks before the figure and the status go.
  EXPECT_EQ(progressLine("systemmsg-e", 50, "Restoring...", 45), "systemmsg-e [######......]  50% Restoring...");
  EXPECT_EQ(progressLine("systemmsg-e", 50, "Restoring...", 35), "systemmsg-e  50% Restoring...");
}

}  // namespace
}  // namespace datcodec::test
