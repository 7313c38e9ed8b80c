// The window program's command line, read without starting a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace datcodec::window {
namespace {

// One command line and what parseCommandLine should make of it. When `error` is set, only the
// start of the error is checked and the other expected fields are left empty.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::string folder;  // when understood
  std::string screenshot;
  std::optional<RunRequest> run;
  std::string error;  // the start of the error, when not understood
};

// Covers a folder before or after --run, a table named by base name, .dat or .txt name, number or
// mixed case, and the rejected forms. These include numbers 0 and 14, tables whose radio button is
// hidden, a path in place of a name, and --run given twice or together with --screenshot.
TEST(CommandLineTest, ReadsFolderScreenshotAndRun) {
  const Case cases[] = {
      {"nothing", {}, ".", "", std::nullopt, ""},
      {"a folder", {"tables"}, "tables", "", std::nullopt, ""},
      {"screenshot", {"--screenshot", "w.png", "d"}, "d", "w.png", std::nullopt, ""},
      {"run by base name", {"--run", "decode", "servername-e"}, ".", "", RunRequest{Direction::Decode, 3}, ""},
      {"run by .dat name after the folder",
       {"d", "--run", "encode", "systemmsg-e.dat"}, "d", "", RunRequest{Direction::Encode, 13}, ""},
      {"run by .txt name before the folder",
       {"--run", "decode", "itemname-e.txt", "d"}, "d", "", RunRequest{Direction::Decode, 1}, ""},
      {"run by number", {"--run", "encode", "12"}, ".", "", RunRequest{Direction::Encode, 12}, ""},
      {"run by a name in another case", {"--run", "decode", "NpcName-E.DAT"}, ".", "", RunRequest{Direction::Decode, 2}, ""},
      {"run by a path", {"--run", "decode", "mods/npcname-e.dat"}, "", "", std::nullopt, "--run takes a table name"},
      {"run of a misspelt table", {"--run", "decode", "servername"}, "", "", std::nullopt,
       "unknown table 'servername'; did you mean servername-e?"},
      {"two folders", {"a", "b"}, "", "", std::nullopt, "only one folder"},
      {"unknown option", {"-x"}, "", "", std::nullopt, "unknown option -x"},
      {"screenshot without file", {"--screenshot"}, "", "", std::nullopt, "--screenshot needs"},
      {"run without table", {"--run", "decode"}, "", "", std::nullopt, "--run needs decode or encode and a table"},
      {"run alone", {"--run"}, "", "", std::nullopt, "--run needs"},
      {"run of another direction", {"--run", "check", "3"}, "", "", std::nullopt, "--run takes decode or encode, not 'check'"},
      {"run of an unknown table", {"--run", "decode", "quux"}, "", "", std::nullopt, "unknown table 'quux' (see"},
      {"run of table 0", {"--run", "decode", "0"}, "", "", std::nullopt, "unknown table '0'"},
      {"run of table 14", {"--run", "decode", "14"}, "", "", std::nullopt, "unknown table '14'"},
      {"run of a hidden table", {"--run", "decode", "weapongrp"}, "", "", std::nullopt,
       "weapongrp.dat has no button in the window"},
      {"run of a hidden table by number", {"--run", "encode", "11"}, "", "", std::nullopt,
       "chargrp-fc.dat has no button in the window"},
      {"two runs", {"--run", "decode", "3", "--run", "encode", "3"}, "", "", std::nullopt, "--run can be given only once"},
      {"run and screenshot", {"--run", "decode", "3", "--screenshot", "w.png"}, "", "", std::nullopt,
       "--run and --screenshot"},
  };
  // SCOPED_TRACE adds the case name to every failure reported inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Options options = parseCommandLine(c.arguments);
    // `scripted` must follow the presence of --run even when the line is rejected: "run alone"
    // expects it true alongside its error.
    EXPECT_EQ(options.scripted, std::find(c.arguments.begin(), c.arguments.end(), "--run") != c.arguments.end());
    if (!c.error.empty()) {
      // starts_with lets a case name only the opening of the message, so text after it, such as a
      // list of tables, may change.
      EXPECT_TRUE(options.error.starts_with(c.error)) << options.error;
      continue;
    }
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.folder, c.folder);
    EXPECT_EQ(options.screenshot, c.screenshot);
    // ASSERT ends the whole test on a mismatch, not just this case, so the dereferences below
    // never touch an empty optional.
    ASSERT_EQ(options.run.has_value(), c.run.has_value());
    if (!c.run) continue;
    EXPECT_EQ(options.run->direction, c.run->direction);
    EXPECT_EQ(options.run->kind, c.run->kind);
  }
}

// Only Completed gives exit status 0; a run that ended early and no run at all (nullopt) both give
// 1.
TEST(CommandLineTest, OnlyACompletedRunExitsZero) {
  EXPECT_EQ(exitStatus(RunOutcome::Completed), 0);
  EXPECT_EQ(exitStatus(RunOutcome::Ended), 1);
  EXPECT_EQ(exitStatus(std::nullopt), 1);
}

}  // namespace
}  // namespace datcodec::window
