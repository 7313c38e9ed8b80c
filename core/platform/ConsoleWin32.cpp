// The command line's side of the platform on Windows: wide arguments, and
// console output written as UTF-16 so that every character shows as it is.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "core/Text.h"
#include "core/platform/Console.h"

namespace datcodec::console {
namespace {

HANDLE handleOf(Stream stream) { return GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// Escape sequences work once the console is asked to read them; consoles that
// cannot (before Windows 10) get the progress bar cleared with blanks instead.
bool errorTakesEscapes() {
  static const bool takes = [] {
    const HANDLE h = handleOf(Stream::Error);
    DWORD mode = 0;
    if (!isConsole(h) || !GetConsoleMode(h, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }();
  return takes;
}

}  // namespace

std::vector<std::string> arguments(int, char**) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return out;
  for (int i = 1; i < count; ++i) {
    const wchar_t* w = words[i];
    out.push_back(toUtf8(Text(w, w + wcslen(w))));
  }
  LocalFree(words);
  return out;
}

bool errorIsTerminal() { return isConsole(handleOf(Stream::Error)); }

int errorWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handleOf(Stream::Error), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void write(Stream stream, std::string_view utf8) {
  // Whatever the C library still holds goes first.
  std::fflush(stream == Stream::Output ? stdout : stderr);
  const HANDLE h = handleOf(stream);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  if (isConsole(h)) {
    const Text text = fromUtf8(utf8);
    const auto* p = reinterpret_cast<const wchar_t*>(text.data());
    for (size_t done = 0; done < text.size();) {
      DWORD wrote = 0;
      const DWORD ask = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
      if (!WriteConsoleW(h, p + done, ask, &wrote, nullptr) || wrote == 0) return;
      done += wrote;
    }
    return;
  }
  // A file or a pipe gets the UTF-8 bytes as they are, with no line end changed.
  for (size_t done = 0; done < utf8.size();) {
    DWORD wrote = 0;
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(utf8.size() - done, 1u << 20));
    if (!WriteFile(h, utf8.data() + done, ask, &wrote, nullptr) || wrote == 0) return;
    done += wrote;
  }
}

void clearErrorLine() {
  if (errorTakesEscapes()) {
    write(Stream::Error, "\r\033[K");
    return;
  }
  const int width = errorWidth();
  std::string blank = "\r";
  blank.append(width > 1 ? static_cast<size_t>(width - 1) : 0, ' ');
  blank += '\r';
  write(Stream::Error, blank);
}

}  // namespace datcodec::console
