#pragma once
// The application object: starts the window program and runs the main window
// until it closes.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <filesystem>

class CDatCodecApp : public QApplication {
  Q_OBJECT

 public:
  CDatCodecApp(int& argc, char** argv);

  // What the command line asks for: `datcodec-gui [FOLDER]`, and the hidden
  // `--screenshot FILE`, which saves a picture of the window instead of running it.
  struct Options {
    std::filesystem::path folder = ".";
    QString screenshot;
    QString error;  // not empty: the command line is not understood
  };
  static Options parseArguments(const QStringList& arguments);

  // Runs the window modally until it closes; returns the exit status.
  int run();
};
