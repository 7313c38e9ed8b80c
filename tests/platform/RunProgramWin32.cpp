// runProgram on Windows: CreateProcessW with a command line quoted so that the
// program's own argument parsing gives back each argument as it was, and the
// three standard streams redirected to inheritable handles. The program gets no
// console (a console of its own would outlive it for a moment under Wine and
// keep the test's folder from being removed).
#include <windows.h>

#include "RunProgram.h"

namespace datcodec::test {
namespace {

std::wstring wideFromUtf8(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// One argument as the command-line parser reads it back: in quotes when it is
// empty or holds a blank or a quote; backslashes doubled where a quote follows.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

HANDLE openInherited(const wchar_t* path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

constexpr int kNotStarted = -2;

// One try: kNotStarted when the files or the process could not be had.
int runOnce(const std::filesystem::path& program, const std::vector<std::string>& args,
            const std::filesystem::path& out, const std::filesystem::path& err) {
  std::wstring line = L"\"" + program.wstring() + L"\"";
  for (const std::string& arg : args) {
    line += L' ';
    appendQuoted(line, wideFromUtf8(arg));
  }
  Handle in(openInherited(L"NUL", GENERIC_READ, OPEN_EXISTING));
  Handle outFile(openInherited(out.c_str(), GENERIC_WRITE, CREATE_ALWAYS));
  Handle errFile(openInherited(err.c_str(), GENERIC_WRITE, CREATE_ALWAYS));
  if (!in.valid() || !outFile.valid() || !errFile.valid()) return kNotStarted;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = outFile.get();
  startup.hStdError = errFile.get();
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                      &startup, &info)) {
    return kNotStarted;
  }
  Handle process(info.hProcess);
  Handle thread(info.hThread);
  DWORD status = 0;
  if (WaitForSingleObject(info.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(info.hProcess, &status)) {
    return -1;
  }
  return static_cast<int>(status);
}

}  // namespace

// Under a busy Wine, opening the output files or starting the process now and
// then fails for a moment; a few tries a little apart get past it.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int status = runOnce(program, args, out, err);
    if (status != kNotStarted) return status;
    Sleep(200);
  }
  return -1;
}

}  // namespace datcodec::test
