#include "DatCodecApp.h"

#include <QFile>
#include <QTimer>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "AppIcon.h"
#include "CommandLine.h"
#include "DatCodecDlg.h"

namespace {

using namespace datcodec::window;

void printLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

CDatCodecApp::CDatCodecApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("datcodec-gui"));
  setApplicationVersion(QStringLiteral(DATCODEC_VERSION));
  setWindowIcon(applicationIcon());
}

int CDatCodecApp::run() {
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    arguments.push_back(QFile::encodeName(argument).toStdString());
  }
  const Options options = parseCommandLine(arguments);
  // A command line that cannot be followed: said on standard error and in a box.
  const auto refuse = [&options](const std::string& text, bool withUsage) {
    printLine("datcodec-gui: " + text);
    QString boxText = QString::fromStdString(text);
    if (withUsage) {
      printLine(std::string(kUsage));
      boxText += QStringLiteral("\n\n") + QString::fromUtf8(kUsage.data(), static_cast<qsizetype>(kUsage.size()));
    }
    showMessageBox(nullptr, true, boxText, options.scripted);
    return kExitUsage;
  };
  if (!options.error.empty()) return refuse(options.error, true);
  const std::filesystem::path folder(options.folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return refuse("Cannot open folder " + options.folder, false);
  }

  CDatCodecDlg window(folder);
  if (!options.screenshot.empty()) {
    window.show();
    processEvents();
    return window.grab().save(QFile::decodeName(options.screenshot.c_str()), "PNG") ? 0 : 1;
  }
  if (options.run) {
    // Shown, then clicked through as soon as the window's loop runs; it closes
    // when the run has ended.
    window.logic().echoBoxesTo(printLine);
    std::optional<datcodec::RunOutcome> outcome;
    QTimer::singleShot(0, &window, [&] {
      outcome = window.clickThrough(options.run->direction, options.run->kind);
      window.done(QDialog::Accepted);
    });
    window.exec();
    return exitStatus(outcome);
  }
  // The dialog's result is not used: closing the window ends the program.
  window.exec();
  return kExitCompleted;
}
