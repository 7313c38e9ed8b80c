// datcodec: the command-line front end. It drives the same dispatch as the
// window, and prints what the window would show in message boxes as
// "datcodec: TEXT" lines on standard error.
#include <unistd.h>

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
    "check decodes and encodes a table again in a scratch folder and compares the\n"
    "result with the original .dat: it reports that they are identical, or the\n"
    "first record that differs and why. Nothing in the folder is changed.\n"
    "\n"
    "TABLE is a base name (servername-e), a file name (servername-e.dat), a table\n"
    "number from 'datcodec list', or 'all' for every table whose input file is in\n"
    "the folder.\n"
    "\n"
    "Options:\n"
    "  -C DIR            work in DIR instead of the current folder\n"
    "  --codepage NAME   code page of the narrow strings (default windows-1252)\n"
    "  -q, --quiet       no progress bar\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 when every run completed (check: every table came back\n"
    "identical), 1 when a run ended early (check: a table differs), 2 for a usage\n"
    "error.\n";

int usageError(const std::string& text) {
  std::fprintf(stderr, "datcodec: %s\n", text.c_str());
  std::fprintf(stderr, "%sTry 'datcodec --help' for more information.\n", kUsage);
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
    if (showBar_ && drawn_) std::fputs("\n", stderr);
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
    std::fprintf(stderr, "datcodec: %s\n", toUtf8(text).c_str());
    std::fflush(stderr);
  }

 private:
  void draw() {
    if (!showBar_) return;
    constexpr int kWidth = 30;
    const int filled = percent_ * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K%s [%s] %3d%% %s", label_.c_str(), bar.c_str(), percent_, status_.c_str());
    std::fflush(stderr);
    drawn_ = true;
  }
  void clear() {
    if (showBar_ && drawn_) std::fputs("\r\033[K", stderr);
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
  std::printf("%-5s %-16s %-20s %-20s %s\n", "KIND", "TABLE", "BINARY FILE", "TEXT FILE", "CONVERTER");
  for (const TableSpec& row : tableDispatch()) {
    std::printf("%-5d %-16s %-20s %-20s %s\n", row.kind, row.baseName, row.datName().c_str(), row.txtName().c_str(),
                row.present() ? "yes" : "no");
  }
}

int run(int argc, char** argv) {
  std::filesystem::path folder = ".";
  std::string codePageName(CodePage::kDefaultName);
  bool quiet = false;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return kExitCompleted;
    } else if (!optionsEnded && arg == "--version") {
      std::printf("datcodec %s\n", DATCODEC_VERSION);
      return kExitCompleted;
    } else if (!optionsEnded && (arg == "-q" || arg == "--quiet")) {
      quiet = true;
    } else if (!optionsEnded && (arg == "-C" || arg == "--codepage")) {
      if (i + 1 >= argc) return usageError("option " + arg + " needs a value");
      if (arg == "-C") {
        folder = argv[i + 1];
      } else {
        codePageName = argv[i + 1];
      }
      ++i;
    } else if (!optionsEnded && arg.rfind("--codepage=", 0) == 0) {
      codePageName = arg.substr(std::strlen("--codepage="));
    } else if (!optionsEnded && arg.size() > 2 && arg.rfind("-C", 0) == 0) {
      folder = arg.substr(2);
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

  const std::unique_ptr<CodePage> codePage = CodePage::open(codePageName);
  if (!codePage) return usageError("unknown code page '" + codePageName + "'");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return usageError("no such folder '" + folder.string() + "'");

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
    std::fprintf(stderr, "datcodec: no %s files to %s in %s\n", decode ? ".dat" : ".txt", command.c_str(),
                 folder.string().c_str());
    return kExitEnded;
  }

  TerminalReporter reporter(!quiet && ::isatty(STDERR_FILENO) != 0);
  int status = kExitCompleted;
  for (const TableSpec* table : tables) {
    reporter.startRun(table->baseName);
    RunOutcome outcome = RunOutcome::Ended;
    try {
      if (check) {
        const CheckResult result = checkTable(*table, folder, reporter, *codePage);
        reporter.endRun();
        if (!result.report.empty()) std::printf("%s\n", result.report.c_str());
        std::fflush(stdout);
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

int main(int argc, char** argv) { return datcodec::run(argc, argv); }
