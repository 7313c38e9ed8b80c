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

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/TableCheck.h"
#include "core/platform/Console.h"
#include "core/platform/Files.h"
#include "tables/Tables.h"

namespace datcodec {
namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitEnded = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "Usage: datcodec [options] decode TABLE...\n"
    "       datcodec [options] encode TABLE...\n"
    "       datcodec [options] check TABLE...\n"
    "       datcodec list\n"
    "       datcodec --help | --version\n";

const char kHelp[] =
    "\n"
    "Converts the binary .dat tables of the game client to editable UTF-16 text\n"
    "files (decode) and back (encode). TABLE.dat and TABLE.txt are read and\n"
    "written in the working folder; an output file is replaced only when its run\n"
    "completes.\n"
    "\n"
    "check decodes and encodes a table again in memory and compares the result\n"
    "with the original .dat: it reports that they are identical, or the first\n"
    "record that differs and why. Nothing in the folder is changed.\n"
    "\n"
    "TABLE is a base name (servername-e), a file name (servername-e.dat), a table\n"
    "number from 'datcodec list', or 'all' for every table whose input file is in\n"
    "the folder.\n"
    "\n"
    "Options:\n"
    "  -C DIR            work in DIR instead of the current folder\n"
    "  --codepage NAME   code page of the narrow strings (default %s)\n"
    "  -q, --quiet       no progress bar\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 when every run completed (check: every table came back\n"
    "identical), 1 when a run ended early (check: a table differs), 2 for a usage\n"
    "error.\n";

using console::Stream;

int usageError(const std::string& text) {
  console::write(Stream::Error, "datcodec: " + text + "\n");
  console::write(Stream::Error, std::string(kUsage) + "Try 'datcodec --help' for more information.\n");
  return kExitUsage;
}

// Messages as "datcodec: TEXT" lines; on a terminal, a progress bar with the
// status text as well.
class TerminalReporter final : public ConversionReporter {
 public:
  explicit TerminalReporter(bool showBar) : showBar_(showBar) {}

  void startRun(const std::string& label) {
    label_ = label;
    percent_ = 0;
    status_.clear();
    drawn_ = false;
  }
  void endRun() {
    if (showBar_ && drawn_) console::write(Stream::Error, "\n");
    drawn_ = false;
  }

  void SetProgress(int percent) override {
    if (percent == percent_) return;
    percent_ = percent;
    draw();
  }
  void SetStatusText(TextView text) override {
    status_ = toUtf8(text);
    draw();
  }
  void ShowMessage(TextView text) override {
    clear();
    console::write(Stream::Error, "datcodec: " + toUtf8(text) + "\n");
  }

 private:
  void draw() {
    if (!showBar_) return;
    constexpr int kWidth = 30;
    const int filled = percent_ * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", percent_);
    std::string line = label_ + " [" + bar + "] " + percent + " " + status_;
    // A line that wrapped could not be cleared for the next one.
    const int columns = console::errorWidth();
    if (columns > 1 && line.size() >= static_cast<size_t>(columns)) line.resize(static_cast<size_t>(columns - 1));
    console::clearErrorLine();
    console::write(Stream::Error, line);
    drawn_ = true;
  }
  void clear() {
    if (showBar_ && drawn_) console::clearErrorLine();
    drawn_ = false;
  }

  bool showBar_;
  std::string label_;
  std::string status_;
  int percent_ = 0;
  bool drawn_ = false;
};

bool isNumber(const std::string& s) {
  return !s.empty() && s.size() < 4 && s.find_first_not_of("0123456789") == std::string::npos;
}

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
      return usageError("unknown option " + arg);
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
  if (command != "decode" && command != "encode" && command != "check") {
    return usageError("unknown command '" + command + "'");
  }
  const bool check = command == "check";
  const bool decode = command == "decode" || check;
  if (words.size() < 2) return usageError(command + " needs at least one table");

  std::string refusal;
  const std::unique_ptr<CodePage> codePage = CodePage::open(codePageName, &refusal);
  if (!codePage) return usageError(refusal.empty() ? "unknown code page '" + codePageName + "'" : refusal);
  const std::filesystem::path folder = pathFromUtf8(folderName);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return usageError("no such folder '" + folderName + "'");

  // Resolve every table before running any, so that a typo runs nothing.
  std::vector<const TableSpec*> tables;
  for (size_t w = 1; w < words.size(); ++w) {
    const std::string& name = words[w];
    if (name == "all") {
      for (const TableSpec& row : tableDispatch()) {
        if (!row.present()) continue;
        const auto input = folder / (decode ? row.datName() : row.txtName());
        if (std::filesystem::exists(input, ec)) tables.push_back(&row);
      }
      continue;
    }
    const TableSpec* row = isNumber(name) ? findTable(std::stoi(name)) : findTable(name);
    if (row == nullptr) return usageError("unknown table '" + name + "' (see 'datcodec list')");
    if (!row->present()) return usageError("the converter of " + std::string(row->baseName) + " is not present yet");
    tables.push_back(row);
  }
  if (tables.empty()) {
    console::write(Stream::Error, std::string("datcodec: no ") + (decode ? ".dat" : ".txt") + " files to " + command +
                                      " in " + folderName + "\n");
    return kExitEnded;
  }

  TerminalReporter reporter(!quiet && console::errorIsTerminal());
  int status = kExitCompleted;
  for (const TableSpec* table : tables) {
    reporter.startRun(table->baseName);
    RunOutcome outcome = RunOutcome::Ended;
    try {
      if (check) {
        const CheckResult result = checkTable(*table, folder, reporter, *codePage);
        reporter.endRun();
        if (!result.report.empty()) console::write(Stream::Output, result.report + "\n");
        if (result.identical) outcome = RunOutcome::Completed;
      } else {
        outcome = decode ? decodeTable(*table, folder, reporter, *codePage)
                         : encodeTable(*table, folder, reporter, *codePage);
      }
    } catch (const std::exception& e) {
      reporter.ShowError(widen(e.what()));
    }
    reporter.endRun();
    if (outcome != RunOutcome::Completed) status = kExitEnded;
  }
  return status;
}

}  // namespace
}  // namespace datcodec

int main(int argc, char** argv) { return datcodec::run(datcodec::console::arguments(argc, argv)); }
