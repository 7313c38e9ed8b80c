// End-to-end runs of the built datcodec: exit status, messages, output bytes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "TestSupport.h"

namespace datcodec::test {
namespace {

// Exit status plus everything the program wrote to standard output and standard error.
struct CliResult {
  int status;
  std::string out;
  std::string err;
};

// Arguments as a shell would split them: at blanks, with 'quoted words' kept whole.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    // A single quote toggles quoting and opens a word, so '' yields an empty argument. For
    // example, a 'b c' splits into "a" and "b c". Only blanks split words, so a tab or newline
    // inside quotes reaches the program as it is.
    if (c == '\'' ) {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it, so it is pushed here.
  if (inWord) words.push_back(word);
  return words;
}

class Cli : public DiskTest {
 protected:
  CliResult run(const std::string& args) {
    // Output goes to files in the test folder. They are read and then removed so the next run
    // starts from nothing.
    const int status = runProgram(DATCODEC_EXE, splitWords(args), path("stdout"), path("stderr"));
    const Bytes out = readFile(path("stdout"));
    const Bytes err = readFile(path("stderr"));
    std::filesystem::remove(path("stdout"));
    std::filesystem::remove(path("stderr"));
    return {status, std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
  }
  // The folder is quoted so blanks in its name stay one argument.
  std::string inDir() const { return "-C '" + pathToUtf8(dir_) + "' "; }
};

TEST_F(Cli, DecodeAndEncodeRoundTrip) {
  // Two records, the second with an empty name, so decode must write name=[] for it.
  const Bytes dat = tableFile(2, DatBuilder().i32(1).i32(1).datString("Bartz").u8(0).i32(2).i32(1).datString("").u8(0));
  writeFile(path("servername-e.dat"), dat);
  auto r = run(inDir() + "decode servername-e");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(utf16Text(readFile(path("servername-e.txt"))),
            u"server_name_begin\tid=1\tname=[Bartz]\tdesc=[]\tserver_name_end\r\n"
            u"server_name_begin\tid=2\tname=[]\tdesc=[]\tserver_name_end\r\n");
  // The .dat is removed so encode must create it again from the text alone.
  std::filesystem::remove(path("servername-e.dat"));
  r = run(inDir() + "encode servername-e.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(path("servername-e.dat")), dat);
}

TEST_F(Cli, PerRecordMessagesDoNotFailTheRun) {
  // A fixed value of 2 and an end byte of 1 each raise a per-record message on standard error, yet
  // the run still exits 0.
  writeFile(path("servername-e.dat"), tableFile(1, DatBuilder().i32(1).i32(2).datString("a").u8(1)));
  const auto r = run(inDir() + "-q decode 3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "datcodec: servername-e.dat record 1: not 1\ndatcodec: servername-e.dat record 1: some not 0\n");
}

TEST_F(Cli, EncodeWarnsOfUtf8WithoutAMark) {
  // UTF-8 bytes with no byte order mark. Encode warns in exactly one line, and the stored name
  // holds the same two bytes the text file had.
  writeFile(path("servername-e.txt"), std::string("server_name_begin\tid=1\tname=[\xC3\xA9]\tdesc=[]\tx\r\n"));
  const auto r = run(inDir() + "-q encode servername-e");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("datcodec: warning: servername-e.txt: it has no byte order mark")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_EQ(readFile(path("servername-e.dat")), tableFile(1, DatBuilder().i32(1).i32(1).datString("\xC3\xA9").u8(0)));
}

// A table named by a path runs in its folder, and a name in another case finds
// the file as it is named there.
TEST_F(Cli, TablesByPathAndInAnyCase) {
  std::filesystem::create_directories(path("mods"));
  const Bytes dat = tableFile(1, DatBuilder().i32(7).i32(1).datString("a").u8(0));
  writeFile(path("mods") / "ServerName-e.dat", dat);
  writeFile(path("mods") / "ServerName-e.txt", std::string("old"));
  // Decoding through a path in another case writes over the text file under the name it already
  // has in the folder.
  auto r = run(inDir() + "-q decode mods/SERVERNAME-E.DAT");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(utf16Text(readFile(path("mods") / "ServerName-e.txt")),
            u"server_name_begin\tid=7\tname=[a]\tdesc=[]\tserver_name_end\r\n");
  // Listed rather than asked for: on Windows, exists() ignores case.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path("mods")))
    names.push_back(pathToUtf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ServerName-e.dat", "ServerName-e.txt"}));
  std::filesystem::remove(path("mods") / "ServerName-e.dat");
  // Encoding through a lower-case path finds the text, but the .dat it creates takes the table's
  // own name.
  r = run(inDir() + "-q encode mods/servername-e");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path("mods") / "servername-e.dat"), dat);  // a new file: the table's own name
  // lint all looks only in the folder worked in, which holds no .txt, so it exits 1.
  r = run(inDir() + "lint all");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: no .txt files to lint in " + pathToUtf8(dir_) + "\n");
  r = run("-C '" + pathToUtf8(path("mods")) + "' lint all");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "servername-e.txt: nothing found in 1 record\n");
}

TEST_F(Cli, LintPrintsEachFindingWithItsPlaceAndExitsOne) {
  // The first line has a character windows-1252 lacks. The second leaves out id, so name sits in
  // field 2 and every later field is shifted.
  writeFile(path("servername-e.txt"),
            utf16File(u"server_name_begin\tid=1\tname=[\u0416]\tdesc=[]\tserver_name_end\r\n"
                      u"server_name_begin\tname=[a]\tdesc=[]\tserver_name_end\tx\r\n"));
  const auto r = run(inDir() + "lint 3");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "servername-e.txt line 1, tab field 3: \"\u0416\" not in the code page windows-1252, stored as \"#\"\n"
            "servername-e.txt line 2, tab field 2: \"name\" where the table has the key \"id\" (fields are found by "
            "position: a field left out or added shifts those after it)\n");
  EXPECT_FALSE(std::filesystem::exists(path("servername-e.dat")));
  // A table whose text file is absent gives the open error on standard error.
  EXPECT_EQ(run(inDir() + "lint npcname-e").err, "datcodec: Cannot open npcname-e.txt file\n");
}

// Usage errors say what would have been right, on one line.
TEST_F(Cli, UsageErrorsSuggestAndEscape) {
  // Each case exits 2, and only the first line of standard error is compared. The tab and newline
  // given inside quotes come back in messages as \x09 and \x0A.
  const std::pair<const char*, const char*> cases[] = {
      {"decode itemnmae-e", "datcodec: unknown table 'itemnmae-e'; did you mean itemname-e? (see 'datcodec list')\n"},
      {"decode 'a\tb'", "datcodec: unknown table 'a\\x09b' (see 'datcodec list')\n"},
      {"decode nowhere/itemname-e.dat", "datcodec: no such folder 'nowhere'\n"},
  };
  for (const auto& [args, first] : cases) {
    const auto r = run(inDir() + args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), first) << args;
  }
  const auto r = run(inDir() + "--codepage 'x\ny' decode 3");
  EXPECT_TRUE(r.err.starts_with("datcodec: unknown code page 'x\\x0Ay'; accepted names include ")) << r.err;
  EXPECT_NE(r.err.find("windows-1252"), std::string::npos);
}

TEST_F(Cli, ARunThatEndsEarlyExitsOneAndLeavesTheTarget) {
  // The text line has three tab fields where five are needed, so the encode fails.
  writeFile(path("servername-e.dat"), tableFile(0, {}));
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[a]\r\n"));
  const Bytes before = readFile(path("servername-e.dat"));
  auto r = run(inDir() + "encode servername-e");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: servername-e.txt line 1: tab field 4 is missing (the line has 3 tab fields, 5 are needed)\n");
  // A failed encode leaves the existing .dat byte for byte as it was.
  EXPECT_EQ(readFile(path("servername-e.dat")), before);

  r = run(inDir() + "decode staticobject-e");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: Cannot open staticobject-e.dat file\n");

  // A read-only target is kept, and a second message says which and why.
  writeFile(path("servername-e.txt"), Bytes{'k'});
  // Write permission is removed from the existing text file, so decode cannot replace it.
  std::filesystem::permissions(path("servername-e.txt"), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                             std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  r = run(inDir() + "decode servername-e");
  // Write permission is given back straight after the run, before any check, so the folder can
  // still be cleaned up.
  std::filesystem::permissions(path("servername-e.txt"), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: Can't create file\ndatcodec: cannot replace servername-e.txt: it is read-only\n");
  EXPECT_EQ(readFile(path("servername-e.txt")), Bytes{'k'});
}

TEST_F(Cli, AllRunsEveryTableWhoseInputIsPresent) {
  writeFile(path("servername-e.dat"), tableFile(0, {}));
  // A second table with one record: an id and a sized string.
  writeFile(path("staticobject-e.dat"), tableFile(1, DatBuilder().i32(1).sized(u"x")));
  const auto r = run(inDir() + "decode all");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(path("servername-e.txt")));
  EXPECT_TRUE(std::filesystem::exists(path("staticobject-e.txt")));
}

TEST_F(Cli, CheckExitsZeroOnlyWhenTheTableComesBackIdentical) {
  writeFile(path("servername-e.dat"), tableFile(1, DatBuilder().i32(1).i32(1).datString("a").u8(0)));
  auto r = run(inDir() + "check servername-e");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "servername-e.dat: identical after decoding and encoding again\n");
  // A fixed value of 2 makes the check differ: the record message goes to standard error and the
  // report to standard output.
  writeFile(path("servername-e.dat"), tableFile(1, DatBuilder().i32(1).i32(2).datString("a").u8(0)));
  r = run(inDir() + "-q check servername-e");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: servername-e.dat record 1: not 1\n");
  EXPECT_EQ(r.out.rfind("servername-e.dat: differs at record 1 (byte offset 8, 4 bytes into the record)\n", 0), 0u)
      << r.out;
  // check writes no text file.
  EXPECT_FALSE(std::filesystem::exists(path("servername-e.txt")));
}

TEST_F(Cli, UsageErrors) {
  // Each must exit 2 with a message beginning "datcodec: ". This includes tables numbered 0 and
  // 14, a missing -C argument and an extra word after list.
  const char* cases[] = {"",           "decode",          "frobnicate x",      "decode nosuchtable",
                         "decode 0",   "decode 14",       "--bogus decode 3",  "--codepage nope decode 3",
                         "-C",         "list extra"};
  for (const char* args : cases) {
    const auto r = run(inDir() + args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err.rfind("datcodec: ", 0), 0u) << args;
  }
  // Run without inDir(): a folder that does not exist is a usage error too.
  EXPECT_EQ(run("-C /no/such/folder decode 3").status, 2);
  // A code page whose bytes are not ASCII's would garble every narrow string.
  const auto r = run(inDir() + "--codepage utf-16 decode 3");
  EXPECT_EQ(r.status, 2);
  // (Refused as unknown where the platform has no such code page at all.)
  EXPECT_TRUE(r.err.rfind("datcodec: code page 'utf-16' does not keep the ASCII characters as single bytes", 0) == 0 ||
              r.err.rfind("datcodec: unknown code page 'utf-16'", 0) == 0)
      << r.err;
}

// Folder names reach the program as they are, on every platform: blanks and
// characters beyond ASCII and beyond the code page, in the folder worked in and
// in the messages that name it.
TEST_F(Cli, FolderNamesAreUtf8) {
  // The folder name holds blanks, a character beyond ASCII, a Cyrillic letter and a CJK character,
  // and is passed to the program as UTF-8.
  const std::filesystem::path folder = dir_ / std::filesystem::path(u8"T\u00E4bellen \u0416 \u8868");
  std::filesystem::create_directories(folder / "empty");
  writeFile(folder / "servername-e.dat", tableFile(1, DatBuilder().i32(1).i32(1).datString("a").u8(0)));
  auto r = run("-C '" + pathToUtf8(folder) + "' decode servername-e");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(utf16Text(readFile(folder / "servername-e.txt")),
            u"server_name_begin\tid=1\tname=[a]\tdesc=[]\tserver_name_end\r\n");
  // decode all in an empty folder finds no input and exits 1, naming the folder in the message.
  r = run("-q -C '" + pathToUtf8(folder / "empty") + "' decode all");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "datcodec: no .dat files to decode in " + pathToUtf8(folder / "empty") + "\n");
  // A missing folder whose name is beyond ASCII must be named back exactly as given.
  r = run("-C '" + pathToUtf8(dir_) + "/n\u00F6' decode 3");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("datcodec: no such folder '" + pathToUtf8(dir_) + "/n\u00F6'\n", 0), 0u) << r.err;
}

TEST_F(Cli, ListHelpAndVersion) {
  // list needs no folder. Its output names both .dat and .txt files and runs to 14 lines.
  auto r = run("list");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("servername-e.dat"), std::string::npos);
  EXPECT_NE(r.out.find("systemmsg-e.txt"), std::string::npos);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 14);
  r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: datcodec"), std::string::npos);
  r = run("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("datcodec ", 0), 0u);
}

TEST_F(Cli, CodePageOptionChangesNarrowStrings) {
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[\u0416]\tdesc=[]\tx\r\n"));
  // Under windows-1251 the Cyrillic letter becomes one byte. Under the default code page the next
  // run stores "#" in its place.
  EXPECT_EQ(run(inDir() + "--codepage windows-1251 encode servername-e").status, 0);
  EXPECT_EQ(readFile(path("servername-e.dat")), tableFile(1, DatBuilder().i32(1).i32(1).datString("\xC6").u8(0)));
  EXPECT_EQ(run(inDir() + "encode servername-e").status, 0);
  EXPECT_EQ(readFile(path("servername-e.dat")), tableFile(1, DatBuilder().i32(1).i32(1).datString("#").u8(0)));
  // Under a code page of two-byte characters too, a base and its combining mark
  // become the precomposed character: ka and the voiced sound mark are ga, 82 AA.
  writeFile(path("servername-e.txt"), utf16File(u"server_name_begin\tid=1\tname=[\u304B\u3099]\tdesc=[]\tx\r\n"));
  EXPECT_EQ(run(inDir() + "--codepage windows-932 encode servername-e").status, 0);
  EXPECT_EQ(readFile(path("servername-e.dat")), tableFile(1, DatBuilder().i32(1).i32(1).datString("\x82\xAA").u8(0)));
}

}  // namespace
}  // namespace datcodec::test
