#pragma once
// The application object: starts the window program and runs the main window
// until it closes.
#include <QApplication>

class CDatCodecApp : public QApplication {
  Q_OBJECT

 public:
  CDatCodecApp(int& argc, char** argv);

  // Reads the command line (see CommandLine.h), runs the window modally until
  // it closes and returns the exit status.
  int run();
};
