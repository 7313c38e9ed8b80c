#include "DatCodecAppWin32.h"

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <system_error>

#include "CommandLine.h"
#include "DatCodecDlgWin32.h"
#include "core/platform/Console.h"
#include "core/platform/Files.h"

namespace {

using namespace datcodec::window;

// A line on standard error, when the program has one (started from a script
// or with its output redirected; a program of the window has no console).
void printLine(const std::string& line) { datcodec::console::write(datcodec::console::Stream::Error, line + "\n"); }

}  // namespace

CDatCodecApp::CDatCodecApp() {
  // The progress bar's class, and the other common controls.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

int CDatCodecApp::run(const std::vector<std::string>& arguments) {
  const Options options = parseCommandLine(arguments);
  // A command line that cannot be followed: said on standard error and in a box.
  const auto refuse = [&options](const std::string& text, bool withUsage) {
    printLine("datcodec-gui: " + text);
    std::string boxText = text;
    if (withUsage) {
      printLine(std::string(kUsage));
      boxText += "\n\n" + std::string(kUsage);
    }
    showMessageBox(nullptr, BoxIcon::Message, datcodec::fromUtf8(boxText), options.scripted);
    return kExitUsage;
  };
  if (!options.error.empty()) return refuse(options.error, true);
  if (!options.screenshot.empty()) return refuse("--screenshot is taken by the Linux window only", true);
  const std::filesystem::path folder = datcodec::pathFromUtf8(options.folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return refuse("Cannot open folder " + options.folder, false);

  CDatCodecDlg window(folder);
  if (options.run) {
    // Clicked through as soon as the window is open; it closes when the run has ended.
    window.logic().echoBoxesTo(printLine);
    std::optional<datcodec::RunOutcome> outcome;
    window.whenOpen([&](CDatCodecDlg& opened) {
      outcome = opened.clickThrough(options.run->direction, options.run->kind);
      opened.end(IDOK);
    });
    window.doModal();
    return exitStatus(outcome);
  }
  // The dialog's result is not used: closing the window ends the program.
  window.doModal();
  return kExitCompleted;
}
