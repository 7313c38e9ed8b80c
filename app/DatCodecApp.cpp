#include "DatCodecApp.h"

#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <system_error>

#include "AppIcon.h"
#include "DatCodecDlg.h"

CDatCodecApp::CDatCodecApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("datcodec-gui"));
  setApplicationVersion(QStringLiteral(DATCODEC_VERSION));
  setWindowIcon(applicationIcon());
}

CDatCodecApp::Options CDatCodecApp::parseArguments(const QStringList& arguments) {
  Options options;
  bool haveFolder = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == QLatin1String("--screenshot")) {
      if (i + 1 == arguments.size()) {
        options.error = QStringLiteral("--screenshot needs a file name");
        return options;
      }
      options.screenshot = arguments[++i];
    } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
      options.error = QStringLiteral("unknown option %1").arg(arg);
      return options;
    } else if (haveFolder) {
      options.error = QStringLiteral("only one folder can be given");
      return options;
    } else {
      options.folder = std::filesystem::path(QFile::encodeName(arg).toStdString());
      haveFolder = true;
    }
  }
  return options;
}

int CDatCodecApp::run() {
  const Options options = parseArguments(arguments().mid(1));
  const QString title = CDatCodecDlg::applicationTitle();
  if (!options.error.isEmpty()) {
    QMessageBox::critical(nullptr, title, options.error + QStringLiteral("\n\nUsage: datcodec-gui [FOLDER]"));
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.folder, ec)) {
    QMessageBox::critical(nullptr, title,
                          QStringLiteral("Cannot open folder %1").arg(QFile::decodeName(options.folder.c_str())));
    return 2;
  }

  CDatCodecDlg window(options.folder);
  if (!options.screenshot.isEmpty()) {
    window.show();
    processEvents();
    return window.grab().save(options.screenshot, "PNG") ? 0 : 1;
  }
  // The dialog's result is not used: closing the window ends the program.
  window.exec();
  return 0;
}
