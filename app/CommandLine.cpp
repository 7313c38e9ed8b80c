/*
 * Turns the window program's arguments into Options, stopping at the first error. readRun checks a
 * `--run` request against the table lookup and the dialog template, so only tables with a shown
 * radio button are accepted. exitStatus then maps how the requested run ended to the exit status.
 */
#include "CommandLine.h"

#include <algorithm>

#include "DialogTemplate.h"
#include "TableChoice.h"

namespace datcodec::window {
namespace {

// Reads `--run DIRECTION TABLE` at arguments[i]; sets options.error when it cannot.
void readRun(const std::vector<std::string>& arguments, size_t& i, Options& options) {
  if (options.run) {
    options.error = "--run can be given only once";
    return;
  }
  // Two more arguments must follow `--run`: with three arguments and `--run` at 0, 0 + 2 >= 3 is
  // false, so both are there.
  if (i + 2 >= arguments.size()) {
    options.error = "--run needs decode or encode and a table";
    return;
  }
  const std::string& direction = arguments[++i];
  const std::string& table = arguments[++i];
  if (direction != "decode" && direction != "encode") {
    options.error = "--run takes decode or encode, not '" + direction + "'";
    return;
  }
  const TableWord word = findTableWord(table);
  const TableSpec* row = word.table;
  if (row == nullptr) {
    options.error = "unknown table '" + table + "'" +
                    (word.nearest != nullptr ? "; did you mean " + std::string(word.nearest->baseName) + "?" : "") +
                    " (see 'datcodec list')";
    return;
  }
  // A table word that carries a folder part is refused, since the folder comes only as the
  // separate FOLDER argument.
  if (!word.folder.empty()) {
    options.error = "--run takes a table name; give its folder as FOLDER";
    return;
  }
  const ControlTemplate* radio = findControl(radioOfKind(row->kind));
  // Hidden radio buttons are laid out but never shown, so their tables cannot be clicked through.
  if (radio == nullptr || radio->has(kHidden)) {
    options.error = row->datName() +
                    " has no button in the window, which offers the seven name tables; convert it with datcodec";
    return;
  }
  options.run = RunRequest{direction == "decode" ? Direction::Decode : Direction::Encode, row->kind};
}

}  // namespace

Options parseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  // Set before parsing, so that even the box for a command line that is not understood closes
  // itself.
  options.scripted = std::find(arguments.begin(), arguments.end(), "--run") != arguments.end();
  bool haveFolder = false;
  for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--run") {
      readRun(arguments, i, options);
    } else if (arg == "--screenshot") {
      if (i + 1 == arguments.size()) options.error = "--screenshot needs a file name";
      else options.screenshot = arguments[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      options.error = "unknown option " + arg;
    } else if (haveFolder) {
      options.error = "only one folder can be given";
    } else {
      options.folder = arg;
      haveFolder = true;
    }
  }
  if (options.error.empty() && options.run && !options.screenshot.empty()) {
    options.error = "--run and --screenshot cannot be given together";
  }
  return options;
}

int exitStatus(std::optional<RunOutcome> lastRun) {
  // No run (nullopt) and any outcome other than Completed both give kExitEnded.
  return lastRun == RunOutcome::Completed ? kExitCompleted : kExitEnded;
}

}  // namespace datcodec::window
