#pragma once
// The command line's side of the platform: its arguments, and standard output
// and standard error, where the command writes its lines and, on a terminal,
// its progress bar. Text is UTF-8 throughout.
//
// Implementations: ConsolePosix.cpp (Linux) and ConsoleWin32.cpp (Windows).
#include <string>
#include <string_view>
#include <vector>

namespace datcodec::console {

enum class Stream { Output, Error };

// The arguments after the program's name, as UTF-8. POSIX: argv as it is.
// Win32: GetCommandLineW and CommandLineToArgvW, converted to UTF-8, whatever
// argv holds (it is in the ANSI code page).
std::vector<std::string> arguments(int argc, char** argv);

// Whether standard error is a terminal (POSIX: isatty; Win32: a console,
// GetConsoleMode succeeds).
bool errorIsTerminal();

// The width of the terminal standard error shows in, in columns; 0 when it is
// not a terminal or the width is unknown (POSIX: TIOCGWINSZ; Win32:
// GetConsoleScreenBufferInfo, the window's width).
int errorWidth();

// Writes UTF-8 text as it stands and flushes it. POSIX: its bytes. Win32:
// WriteConsoleW of the text as UTF-16 when the stream is a console, else its
// UTF-8 bytes, the same as on Linux.
void write(Stream stream, std::string_view utf8);

// Takes the cursor of standard error back to the start of its line and clears
// the line, for the progress bar to be drawn again (POSIX: "\r\033[K"; Win32:
// the same once ENABLE_VIRTUAL_TERMINAL_PROCESSING is on, else a carriage
// return, blanks to the width and a carriage return).
void clearErrorLine();

}  // namespace datcodec::console
