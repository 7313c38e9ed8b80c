// datcodec-gui.exe: the window program on Windows.
#include <windows.h>

#include "DatCodecAppWin32.h"
#include "core/platform/Console.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CDatCodecApp app;
  // The command line as wide text (CommandLineToArgvW), in UTF-8.
  return app.run(datcodec::console::arguments(0, nullptr));
}
