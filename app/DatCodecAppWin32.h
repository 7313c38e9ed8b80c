#pragma once
// The application object on Windows: starts the window program and runs the
// main window until it closes. One of the window's platform files.
#include <string>
#include <vector>

class CDatCodecApp {
 public:
  CDatCodecApp();

  // Reads the command line (`arguments` without the program's name, UTF-8; see
  // CommandLine.h), runs the window modally until it closes and returns the
  // exit status.
  int run(const std::vector<std::string>& arguments);
};
