#pragma once
// The window program's command line: `datcodec-gui [FOLDER] [--run decode|encode TABLE]`,
// and the hidden `--screenshot FILE`, which saves a picture of the window instead
// of running it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WindowLogic.h"

namespace datcodec::window {

inline constexpr int kExitCompleted = 0;  // the run completed
inline constexpr int kExitEnded = 1;      // it ended early, or there was nothing to run
inline constexpr int kExitUsage = 2;      // the command line is not understood

inline constexpr std::string_view kUsage = "Usage: datcodec-gui [FOLDER] [--run decode|encode TABLE]";

// A run asked for on the command line: the window clicks the table's radio
// button and Decode or Encode, and closes when the run has ended.
struct RunRequest {
  Direction direction;
  TableKind kind;
};

struct Options {
  std::string folder = ".";  // as given
  std::string screenshot;
  std::optional<RunRequest> run;
  // `--run` was given: every box also goes to standard error and closes itself,
  // the boxes of a command line that is not understood included.
  bool scripted = false;
  std::string error;  // not empty: the command line is not understood
};

// `arguments` without the program name. TABLE is a base name, a file name or a
// table number, as for datcodec; only the tables the window shows a button for
// are accepted.
Options parseCommandLine(const std::vector<std::string>& arguments);

// The exit status after a run asked for on the command line.
int exitStatus(std::optional<RunOutcome> lastRun);

}  // namespace datcodec::window
