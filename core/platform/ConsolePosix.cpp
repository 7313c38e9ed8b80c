// The command line's side of the platform on POSIX systems.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "core/platform/Console.h"

namespace datcodec::console {

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> out;
  // Starts at 1 to skip the program's name, so an argc of 1 gives an empty list.
  for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
  return out;
}

bool errorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

int errorWidth() {
  struct winsize size {};
  // A redirected standard error returns 0 before the ioctl is tried, and a failing ioctl also
  // gives 0.
  if (!errorIsTerminal() || ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void write(Stream stream, std::string_view utf8) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), file);
  // Flushing on every call makes a partial progress-bar line show at once.
  std::fflush(file);
}

// "\r" returns to column 0 and "\033[K" erases from the cursor to the line's end.
void clearErrorLine() { write(Stream::Error, "\r\033[K"); }

}  // namespace datcodec::console
