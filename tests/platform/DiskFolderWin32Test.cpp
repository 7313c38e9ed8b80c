// The folder on disk on Windows: attributes, names that are devices or pipes,
// sharing, and a temporary file that goes with its process however it ends.
#include <windows.h>

#include <algorithm>

#include "RunProgram.h"
#include "TestSupport.h"
#include "core/platform/Files.h"

namespace datcodec::test {
namespace {

// Fixture on top of DiskTest; it adds only a sorted listing, which the tests use to check that no
// stray files remain.
class DiskFolderWin32 : public DiskTest {
 protected:
  // Returns the names of the entries directly inside folder as UTF-8, sorted so that tests can
  // compare whole lists whatever order the directory gives.
  std::vector<std::string> names(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(pathToUtf8(entry.path().filename()));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(DiskFolderWin32, OutputKeepsTheTargetsAttributesOrGetsThoseOfANewFile) {
  writeFile(path("t.dat"), Bytes{1});
  ASSERT_TRUE(SetFileAttributesW(path("t.dat").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const auto folder = openDiskFolder(dir_);
  // The existing hidden target and a name with no file behind it go through the same create and
  // commit steps.
  for (const char* name : {"t.dat", "new.dat"}) {
    auto out = folder->createOutput(name);
    ASSERT_TRUE(out);
    out->commit();
  }
  // Only these three bits are compared, because the system may set others, such as
  // FILE_ATTRIBUTE_ARCHIVE, on any write.
  constexpr DWORD kVisible = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_TEMPORARY;
  EXPECT_EQ(GetFileAttributesW(path("t.dat").c_str()) & kVisible, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  // The temporary file is hidden while it is written; a new target is not.
  EXPECT_EQ(GetFileAttributesW(path("new.dat").c_str()) & kVisible, 0u);
}

TEST_F(DiskFolderWin32, RefusesWhatIsNotARegularFileWithoutWaiting) {
  std::filesystem::create_directory(path("folder.dat"));
  const auto folder = openDiskFolder(dir_);
  EXPECT_EQ(folder->openInput("folder.dat"), nullptr);
  // \\. is the device namespace, and NUL there is a device, so openInput must give null instead of
  // reading from it.
  EXPECT_EQ(openDiskFolder(L"\\\\.")->openInput("NUL"), nullptr);
  // A pipe whose server waits opens at once as a file would; it is refused all the same.
  const std::wstring pipeName = L"datcodec-test-" + std::to_wstring(GetCurrentProcessId());
  // One instance, no buffers and no client yet; the process id in the name keeps test processes
  // that run at once apart.
  const HANDLE server = CreateNamedPipeW((L"\\\\.\\pipe\\" + pipeName).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                         0, 0, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_EQ(openDiskFolder(L"\\\\.\\pipe")->openInput(pathToUtf8(pipeName)), nullptr);
  CloseHandle(server);
}

TEST_F(DiskFolderWin32, OthersMayReadAnInputButNotWriteIt) {
  writeFile(path("t.dat"), Bytes{1, 2, 3});
  const auto in = openDiskFolder(dir_)->openInput("t.dat");
  ASSERT_TRUE(in);
  // The probe itself shares read, write and delete, so a refusal can only come from the sharing
  // that the open input allows.
  const auto open = [&](DWORD access) {
    const HANDLE h = CreateFileW(path("t.dat").c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    const bool opened = h != INVALID_HANDLE_VALUE;
    if (opened) CloseHandle(h);
    return opened;
  };
  EXPECT_TRUE(open(GENERIC_READ));
  EXPECT_FALSE(open(GENERIC_WRITE));
  // A rename is refused too, so the input also keeps others from deleting or moving the file while
  // it reads.
  EXPECT_FALSE(MoveFileExW(path("t.dat").c_str(), path("u.dat").c_str(), 0));
}

TEST_F(DiskFolderWin32, TheTemporaryFileGoesWithAProcessThatEndsWithoutClosingIt) {
  writeFile(path("t.dat"), Bytes{'o', 'l', 'd'});
  const std::filesystem::path logs = dir_ / "logs";
  std::filesystem::create_directory(logs);
  // The helper exits with 9 and leaves its output open; its streams go to logs, so the listing
  // must hold only logs and t.dat, with no temporary file left.
  EXPECT_EQ(runProgram(DATCODEC_ABANDON_OUTPUT_EXE, {pathToUtf8(dir_)}, logs / "out", logs / "err"), 9);
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"logs", "t.dat"}));
  EXPECT_EQ(readFile(path("t.dat")), (Bytes{'o', 'l', 'd'}));
}

TEST_F(DiskFolderWin32, BusyAndReadOnlyTargetsAreRefusedSayingWhy) {
  writeFile(path("t.dat"), Bytes{'o', 'l', 'd'});
  const auto folder = openDiskFolder(dir_);
  // A second folder on the same directory acts as another run, whose createOutput meets the first
  // run's lock.
  const auto other = openDiskFolder(dir_);
  {
    auto out = folder->createOutput("t.dat");
    ASSERT_TRUE(out);
    EXPECT_EQ(other->createOutput("t.dat"), nullptr);
    EXPECT_EQ(other->createFailure(), "another run is writing t.dat; it is left to that run");
  }
  EXPECT_TRUE(other->createOutput("t.dat"));  // the lock went with the output
  ASSERT_TRUE(SetFileAttributesW(path("t.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  // A read-only target is refused before anything is written, so the content and the listing stay
  // as they were.
  EXPECT_EQ(folder->createOutput("t.dat"), nullptr);
  EXPECT_EQ(folder->createFailure(), "cannot replace t.dat: it is read-only");
  SetFileAttributesW(path("t.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readFile(path("t.dat")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(names(dir_), std::vector<std::string>{"t.dat"});
}

TEST_F(DiskFolderWin32, ScratchFilesGoWhenTheirLastHandleCloses) {
  const std::filesystem::path temporary = dir_ / "tmp";
  std::filesystem::create_directory(temporary);
  wchar_t saved[MAX_PATH + 1] = {};
  // had is the length of the old value, or 0 when TMP is unset.
  const DWORD had = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", (temporary.wstring() + L"\\").c_str()));
  {
    const auto scratch = openScratchFolder();
    auto out = scratch->createOutput("a.txt");
    ASSERT_TRUE(out);
    out->append("abc", 3);
    // Overwrites the first of the three appended bytes in place, so the file reads back as "xbc".
    out->writeAt(0, "x", 1);
    out->commit();
    const auto in = scratch->openInput("a.txt");
    ASSERT_TRUE(in);
    char bytes[4] = {};
    ASSERT_EQ(in->size(), 3u);
    // Asks for 4 bytes of a 3-byte file; readAt returns the count it read, 3, so the string holds
    // no trailing zero.
    EXPECT_EQ(std::string(bytes, in->readAt(0, bytes, 4)), "xbc");
    EXPECT_EQ(names(temporary).size(), 1u);
  }
  // When TMP was unset, nullptr removes it again.
  SetEnvironmentVariableW(L"TMP", had > 0 ? saved : nullptr);
  // scratch, out and in were destroyed at the brace, and the file must go with them.
  EXPECT_TRUE(names(temporary).empty());
}

}  // namespace
}  // namespace datcodec::test
