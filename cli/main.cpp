// datcodec: the command-line front end. It drives the same dispatch as the
// window, and prints what the window would show in message boxes as
// "datcodec: TEXT" lines on standard error.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/ProgressLine.h"
#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/FolderNames.h"
#include "core/TableCheck.h"
#include "core/TableLint.h"
#include "core/platform/Console.h"
#include "core/platform/Files.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

// Exit status 1 also covers finding no input file at all for the tables named, not only a run that
// ended early, a check that differed or a lint finding.
constexpr int kExitCompleted = 0;
constexpr int kExitEnded = 1;
constexpr int kExitUsage = 2;

// Printed both after every usage error and at the head of the help, so the two never disagree.
const char kUsage[] =
    "Usage: datcodec [options] decode TABLE...\n"
    "       datcodec [options] encode TABLE...\n"
    "       datcodec [options] check TABLE...\n"
    "       datcodec [options] lint TABLE...\n"
    "       datcodec list\n"
    "       datcodec --help | --version\n";

// The text must keep exactly one "%s", and it must be the first one: run replaces the first "%s"
// it finds with the default code page name, and with none left, the replace at npos throws
// std::out_of_range.
const char kHelp[] =
    "\n"
    "Converts the binary .dat tables of the game client to editable UTF-16 text\n"
    "files (decode) and back (encode). TABLE.dat and TABLE.txt are read and\n"
    "written in the working folder; an output file is replaced only when its run\n"
    "completes.\n"
    "\n"
    "check decodes and encodes a table again, into scratch files that have no name\n"
    "on disk, and compares the result with the original .dat: it reports that they\n"
    "are identical, or the first record that differs and why. Nothing in the folder\n"
    "is changed.\n"
    "\n"
    "lint reads TABLE.txt as encode would, writes nothing, and reports each place\n"
    "that would encode differently from what was meant: a key out of its position\n"
    "(fields are found by position), a record that takes in the next one's line,\n"
    "a skipped line that looks like a record, a value the .dat cannot hold,\n"
    "characters the code page lacks, UTF-8 saved without a byte order mark.\n"
    "\n"
    "TABLE is a base name (servername-e), a file name (servername-e.dat) in any\n"
    "letter case, a path to one (mods/servername-e.dat: the run works in mods), a\n"
    "table number from 'datcodec list', or 'all' for every table whose input file\n"
    "is in the folder.\n"
    "\n"
    "Options:\n"
    "  -C DIR            work in DIR instead of the current folder\n"
    "  --codepage NAME   code page of the narrow strings (default %s)\n"
    "  -q, --quiet       no progress bar\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 when every run completed (check: every table came back\n"
    "identical; lint: nothing found), 1 when a run ended early (check: a table\n"
    "differs; lint: something found), 2 for a usage error.\n";

using console::Stream;

// Returns the usage exit status, so that a caller can end with "return usageError(...)" in one
// step.
int usageError(const std::string& text) {
  console::write(Stream::Error, "datcodec: " + text + "\n");
  console::write(Stream::Error, std::string(kUsage) + "Try 'datcodec --help' for more information.\n");
  return kExitUsage;
}

// A name the user typed, echoed in a message: control characters are escaped,
// so that a message is always one line.
std::string echo(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      out += escaped;
    }
  }
  return out;
}

// Messages as "datcodec: TEXT" lines, per-record ones with their place first;
// on a terminal, a progress line with the status text as well.
class TerminalReporter final : public ConversionReporter {
 public:
  // With showBar false, nothing is drawn or cleared, but every message is still printed.
  explicit TerminalReporter(bool showBar) : showBar_(showBar) {}

  // Called once per table, so that the guard in SetProgress starts again from 0 and the previous
  // table's status is not shown.
  void startRun(const std::string& label) {
    label_ = label;
    percent_ = 0;
    status_.clear();
    drawn_ = false;
  }
  // Ends the bar's line with a newline so that the next output starts in column one; once drawn_
  // is false a second call writes nothing, so check can call it early and again after the run.
  void endRun() {
    if (showBar_ && drawn_) console::write(Stream::Error, "\n");
    drawn_ = false;
  }

  // Equal values are skipped as well, so a repeated percentage does not redraw the line; after
  // "Completed" has set 100, the later reset to 0 is ignored.
  void SetProgress(int percent) override {
    // Progress only goes back when a finished run resets it, just before its
    // "Completed": the line is not drawn at 0 again for that.
    if (percent <= percent_) return;
    percent_ = percent;
    draw();
  }
  // A status change always redraws, even when the percentage stays the same.
  void SetStatusText(TextView text) override {
    status_ = toUtf8(text);
    // A finished run sets its progress back to 0 and then "Completed": the line
    // it leaves on the terminal shows the whole run done.
    if (text == u"Completed") percent_ = 100;
    draw();
  }
  void ShowMessage(TextView text) override { print("datcodec: " + toUtf8(text)); }
  void ShowRecordMessage(const RecordPlace& place, TextView text) override {
    print("datcodec: " + std::string(place.file) + (place.unit == RecordPlace::Unit::Line ? " line " : " record ") +
          std::to_string(place.number) + ": " + toUtf8(text));
  }
  void ShowWarning(std::string_view file, TextView text) override {
    print("datcodec: warning: " + std::string(file) + ": " + toUtf8(text));
  }

 private:
  // The partly drawn bar is erased first so that the message gets a line of its own; drawn_ is
  // then false, so endRun adds no empty line unless a later draw puts the bar back.
  void print(const std::string& line) {
    if (showBar_ && drawn_) console::clearErrorLine();
    drawn_ = false;
    console::write(Stream::Error, line + "\n");
  }
  // The whole line is erased and rewritten each time, and the width is read again on each draw, so
  // a resized terminal is followed at the next update.
  void draw() {
    if (!showBar_) return;
    console::clearErrorLine();
    console::write(Stream::Error, progressLine(label_, percent_, status_, console::errorWidth()));
    drawn_ = true;
  }

  bool showBar_;
  std::string label_;
  std::string status_;
  int percent_ = 0;
  // True while a bar sits on the terminal line with no newline after it.
  bool drawn_ = false;
};

// The code page names to offer when one is not known: those of this list that open here.
std::string someCodePages() {
  // Names that CodePage::open refuses on this platform are left out, so the result can be empty.
  std::string names;
  for (const char* name : {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
                           "windows-1257", "windows-874", "windows-932", "windows-936", "windows-949", "windows-950"}) {
    if (!CodePage::open(name)) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

// A table to run and the folder it is in.
struct TableRunPlace {
  const TableSpec* table;
  // The working folder itself, or that folder joined to the folder part of a path the user typed.
  std::filesystem::path folder;
};

// Prints what lint found in one table; true when it found nothing.
bool printLint(const TableSpec& table, Folder& folder, const CodePage& codePage) {
  // Findings go to standard output as they arrive, as "NAME line N, tab field M: TEXT", leaving
  // out the line or the field when it is 0; read errors and a file that does not open go to
  // standard error and count as a finding.
  const std::string name = table.txtName();
  LintResult result;
  try {
    result = lintTable(table, folder, codePage, [&](const LintFinding& f) {
      std::string line = name;
      if (f.line > 0) line += " line " + std::to_string(f.line);
      if (f.field > 0) line += ", tab field " + std::to_string(f.field);
      console::write(Stream::Output, line + ": " + f.text + "\n");
    });
  } catch (const IoError& e) {
    console::write(Stream::Error, std::string("datcodec: ") + e.what() + "\n");
    return false;
  }
  if (!result.opened) {
    console::write(Stream::Error, "datcodec: Cannot open " + name + " file\n");
    return false;
  }
  if (result.findings == 0) {
    console::write(Stream::Output, name + ": nothing found in " + std::to_string(result.records) +
                                       (result.records == 1 ? " record\n" : " records\n"));
  }
  return result.findings == 0;
}

// The header and the rows share the same column widths, and the whole list is written in one call;
// snprintf cuts any row longer than 127 characters.
void printList() {
  char line[128];
  std::snprintf(line, sizeof line, "%-5s %-16s %-20s %-20s %s\n", "KIND", "TABLE", "BINARY FILE", "TEXT FILE",
                "CONVERTER");
  std::string list = line;
  for (const TableSpec& row : tableDispatch()) {
    std::snprintf(line, sizeof line, "%-5d %-16s %-20s %-20s %s\n", row.kind, row.baseName, row.datName().c_str(),
                  row.txtName().c_str(), row.present() ? "yes" : "no");
    list += line;
  }
  console::write(Stream::Output, list);
}

// Options may come before or after the command and the tables, up to a "--"; after it, every
// argument is a word, so a table name that starts with "-" can still be given.
int run(const std::vector<std::string>& args) {
  std::string folderName = ".";
  std::string codePageName(CodePage::kDefaultName);
  bool quiet = false;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      // The default is the platform's: the ANSI code page on Windows.
      std::string help = kHelp;
      help.replace(help.find("%s"), 2, CodePage::kDefaultName);
      console::write(Stream::Output, std::string(kUsage) + help);
      return kExitCompleted;
    } else if (!optionsEnded && arg == "--version") {
      console::write(Stream::Output, std::string("datcodec ") + DATCODEC_VERSION + "\n");
      return kExitCompleted;
    } else if (!optionsEnded && (arg == "-q" || arg == "--quiet")) {
      quiet = true;
    } else if (!optionsEnded && (arg == "-C" || arg == "--codepage")) {
      // The next argument is taken as the value even when it starts with "-".
      if (i + 1 >= args.size()) return usageError("option " + arg + " needs a value");
      if (arg == "-C") {
        folderName = args[i + 1];
      } else {
        codePageName = args[i + 1];
      }
      ++i;
    } else if (!optionsEnded && arg.rfind("--codepage=", 0) == 0) {
      codePageName = arg.substr(std::strlen("--codepage="));
    } else if (!optionsEnded && arg.size() > 2 && arg.rfind("-C", 0) == 0) {
      folderName = arg.substr(2);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + echo(arg));
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) return usageError("no command given");
  const std::string command = words[0];
  if (command == "list") {
    if (words.size() > 1) return usageError("list takes no table");
    printList();
    return kExitCompleted;
  }
  if (command != "decode" && command != "encode" && command != "check" && command != "lint") {
    return usageError("unknown command '" + echo(command) + "'");
  }
  const bool check = command == "check";
  const bool lint = command == "lint";
  // check reads the .dat, as decode does, so "all" picks the tables by their .dat files for check
  // and by their .txt files for encode and lint.
  const bool decode = command == "decode" || check;
  if (words.size() < 2) return usageError(command + " needs at least one table");

  std::string refusal;
  const std::unique_ptr<CodePage> codePage = CodePage::open(codePageName, &refusal);
  // When CodePage::open gives its own reason for refusing the name, that reason is shown instead
  // of the list of accepted names.
  if (!codePage && !refusal.empty()) return usageError(refusal);
  if (!codePage) {
    return usageError("unknown code page '" + echo(codePageName) + "'; accepted names include " + someCodePages());
  }
  const std::filesystem::path folder = pathFromUtf8(folderName);
  std::error_code ec;
  // Passing ec keeps is_directory from throwing; any error counts as no such folder.
  if (!std::filesystem::is_directory(folder, ec)) return usageError("no such folder '" + echo(folderName) + "'");

  // Resolve every table before running any, so that a typo runs nothing.
  std::vector<TableRunPlace> tables;
  for (size_t w = 1; w < words.size(); ++w) {
    const std::string& name = words[w];
    // Only tables whose converter is present and whose input file opens in the folder, in any
    // letter case, are added; nothing removes duplicates, so a table named twice, or named
    // alongside "all", runs twice.
    if (name == "all") {
      CaseBlindFolder files(openDiskFolder(folder));
      for (const TableSpec& row : tableDispatch()) {
        if (!row.present()) continue;
        if (files.openInput(decode ? row.datName() : row.txtName())) tables.push_back({&row, folder});
      }
      continue;
    }
    const TableWord word = findTableWord(name);
    if (word.table == nullptr) {
      std::string text = "unknown table '" + echo(name) + "'";
      if (word.nearest != nullptr) text += "; did you mean " + std::string(word.nearest->baseName) + "?";
      return usageError(text + " (see 'datcodec list')");
    }
    if (!word.table->present()) {
      return usageError("the converter of " + std::string(word.table->baseName) + " is not present yet");
    }
    // A path's folder is taken from the working folder, as a shell would.
    const std::filesystem::path in = word.folder.empty() ? folder : folder / pathFromUtf8(word.folder);
    if (!std::filesystem::is_directory(in, ec)) return usageError("no such folder '" + echo(word.folder) + "'");
    tables.push_back({word.table, in});
  }
  // Named tables either get added or end the run with a usage error, so only "all" can leave this
  // list empty.
  if (tables.empty()) {
    console::write(Stream::Error, std::string("datcodec: no ") + (decode ? ".dat" : ".txt") + " files to " + command +
                                      " in " + echo(folderName) + "\n");
    return kExitEnded;
  }

  // The bar is drawn only when standard error is a terminal and --quiet was not given.
  TerminalReporter reporter(!quiet && console::errorIsTerminal());
  int status = kExitCompleted;
  // A failed table does not stop the others; any table that ends early turns the final status into
  // 1.
  for (const auto& [table, in] : tables) {
    CaseBlindFolder files(openDiskFolder(in));
    if (lint) {
      if (!printLint(*table, files, *codePage)) status = kExitEnded;
      continue;
    }
    reporter.startRun(table->baseName);
    // Starts as Ended, so a run that throws counts as ended.
    RunOutcome outcome = RunOutcome::Ended;
    try {
      if (check) {
        const CheckResult result = checkTable(*table, files, reporter, *codePage);
        // The bar is closed before the report so that the report, on standard output, does not
        // land on the unfinished bar line.
        reporter.endRun();
        if (!result.report.empty()) console::write(Stream::Output, result.report + "\n");
        if (result.identical) outcome = RunOutcome::Completed;
      } else {
        outcome = decode ? decodeTable(*table, files, reporter, *codePage)
                         : encodeTable(*table, files, reporter, *codePage);
      }
    } catch (const std::exception& e) {
      // The exception text goes to the reporter, and the outcome stays Ended.
      reporter.ShowError(widen(e.what()));
    }
    reporter.endRun();
    if (outcome != RunOutcome::Completed) status = kExitEnded;
  }
  return status;
}

}  // namespace
}  // namespace datcodec

// The process exits with the status run returns: 0, 1 or 2.
int main(int argc, char** argv) { return datcodec::run(datcodec::console::arguments(argc, argv)); }
