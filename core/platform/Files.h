#pragma once
// Files as the runs see them: a folder in which files are opened by name, an
// input read at offsets, and an output that takes its target's place only when
// it is committed. Buffering lives above these interfaces (core/Files.h), so a
// call through them moves a whole buffer, never a byte.
//
// Implementations: core/MemoryFolder.cpp (in memory, every platform),
// FilesPosix.cpp (disk, Linux) and FilesWin32.cpp (disk, Windows); CMake picks
// the disk file of the platform. A disk implementation defines the classes'
// behaviour below, openDiskFolder() and lastErrorText().
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"

namespace datcodec {

// A file opened for reading.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // The length in bytes, fixed when the file was opened.
  virtual uint64_t size() const = 0;
  // Copies up to n bytes from `offset` to `dst` and returns how many: fewer than
  // n only at the end of the file, 0 at or past it. Throws IoError("cannot read
  // NAME: TEXT") when the platform fails. (Win32: ReadFile with an OVERLAPPED
  // offset, repeated until n bytes or the end.)
  virtual size_t readAt(uint64_t offset, void* dst, size_t n) const = 0;
};

// Output that is written beside its target and takes the target's place only
// on commit(). Destroyed without commit(), it leaves the target as it was (or
// absent) and nothing else behind. Every failure throws IoError("cannot write
// NAME: TEXT", or "cannot replace NAME: TEXT" when putting it in place fails).
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends n bytes.
  virtual void append(const void* data, size_t n) = 0;
  // Overwrites n bytes already appended, from `offset` on.
  virtual void writeAt(uint64_t offset, const void* data, size_t n) = 0;
  // Whether append() is costly enough (a system call that copies into the
  // system's cache: files on disk) that the buffering above makes it on a thread
  // of its own while the run goes on. The calls on this file then come from two
  // threads, never at the same time.
  virtual bool appendsInBackground() const { return false; }
  // Makes the bytes durable and puts them in the target's place, replacing it
  // (POSIX: fsync, close, rename; Win32: FlushFileBuffers, MoveFileExW(temporary,
  // target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), CloseHandle).
  // After a failed commit the target is as it was. Called at most once.
  virtual void commit() = 0;
};

// A folder in which a run opens its two files by their names (UTF-8, a plain
// file name without separators, such as "servername-e.dat"). On disk the file's
// path is the folder's path joined with pathFromUtf8(name); Win32 hands its
// wide form (path.c_str() is wchar_t there) to the ...W calls, never an ANSI one.
class Folder {
 public:
  virtual ~Folder() = default;
  // The file `name` opened for reading, or nullptr when it is missing, cannot
  // be opened, or is not a regular file (a folder, a device, a pipe: these are
  // refused without blocking). On disk others may read it meanwhile but not
  // write it where the platform allows that (Win32: CreateFileW with
  // FILE_SHARE_READ).
  virtual std::unique_ptr<InputFile> openInput(std::string_view name) = 0;
  // Output for the file `name`, or nullptr when it cannot be created (then
  // createFailure() may say why). On disk it is a new temporary file beside the
  // target (beside the file a symbolic link names), that gets the target's
  // permissions (or those of a new file) and never replaces anything on its own
  // (Linux: O_TMPFILE, falling back to mkstemp of ".NAME.XXXXXX"; Win32:
  // CreateFileW with CREATE_NEW on a fresh name, marked for deletion at once, so
  // that it goes when its handle closes, also when the process dies).
  virtual std::unique_ptr<OutputFile> createOutput(std::string_view name) = 0;
  // The names of the files in the folder (UTF-8), in no particular order; empty
  // when it cannot be listed. On disk: std::filesystem::directory_iterator,
  // regular files only.
  virtual std::vector<std::string> fileNames() = 0;
  // Why the last createOutput() gave nullptr, for the user ("cannot replace
  // NAME: it is read-only", "another run is writing NAME"); empty when unknown.
  virtual std::string createFailure() const { return {}; }
};

// How a disk folder writes its outputs before they are committed.
enum class TemporaryFiles {
  // Without a name until the run completes where the platform allows that
  // (Linux: O_TMPFILE, then linkat and rename; Win32: deleted when its handle
  // closes), so that nothing is left behind however the process ends.
  Unnamed,
  // Always a named ".NAME.XXXXXX" (what Unnamed falls back to on a file system
  // without unnamed files); removed on SIGINT, SIGTERM, SIGHUP and SIGXFSZ.
  Named,
};

// The folder at `path` on disk. Nothing is checked here: a folder that does not
// exist gives files that cannot be opened or created.
//
// An output follows a symbolic link to its final target and replaces that file
// (the link stays a link), keeps the target's permissions, refuses a target that
// is read-only, and refuses a target that another run is writing (a lock that
// goes with its process).
std::unique_ptr<Folder> openDiskFolder(const std::filesystem::path& path,
                                       TemporaryFiles temporaryFiles = TemporaryFiles::Unnamed);

// A folder of scratch files that have no name on disk at all (in the system's
// temporary folder), each gone when the last handle on it closes, also when the
// process dies. A committed output replaces the scratch file of its name, and
// openInput() reads it back. `check` keeps its decoded text and encoded table here.
std::unique_ptr<Folder> openScratchFolder();

// The platform's text for its last error (POSIX: strerror(errno); Win32:
// FormatMessageW of GetLastError(), as UTF-8 without a final line end).
std::string lastErrorText();

// The error a disk implementation throws: "cannot ACTION NAME: TEXT", with the
// platform's last error text.
inline IoError fileError(std::string_view action, std::string_view name) {
  return IoError("cannot " + std::string(action) + " " + std::string(name) + ": " + lastErrorText());
}

// A path from UTF-8 (command-line arguments, names), the same on every platform:
// std::filesystem::path(std::string) would read the ANSI code page on Windows.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path's text as UTF-8, for messages.
inline std::string pathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace datcodec
