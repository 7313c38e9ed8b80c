// The folder on disk on POSIX systems: permissions, files that are not regular
// files, links, read-only and busy targets, and temporary files that go with
// their process however it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "RunProgram.h"
#include "TestSupport.h"
#include "core/platform/Files.h"

extern char** environ;

namespace datcodec::test {
namespace {

namespace fs = std::filesystem;

class DiskFolderPosix : public DiskTest {
 protected:
  static std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string text(const fs::path& file) {
    const Bytes bytes = readFile(file);
    return std::string(bytes.begin(), bytes.end());
  }
  void put(const fs::path& file, const std::string& text) { writeFile(file, Bytes(text.begin(), text.end())); }
};

TEST_F(DiskFolderPosix, OutputKeepsTheTargetsPermissionsOrGetsThoseOfANewFile) {
  writeFile(path("t.dat"), Bytes{1});
  fs::permissions(path("t.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Run by root, which may give a file to anybody, a replaced file keeps its owner and group too.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path("t.dat").c_str(), 1234, 5678), 0);
  }
  const auto folder = openDiskFolder(dir_);
  for (const char* name : {"t.dat", "new.dat"}) {
    auto out = folder->createOutput(name);
    ASSERT_TRUE(out);
    out->commit();
  }
  EXPECT_EQ(fs::status(path("t.dat")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat(path("t.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  std::ofstream(path("plain")).put('x');  // created with the usual permissions
  EXPECT_EQ(fs::status(path("new.dat")).permissions(), fs::status(path("plain")).permissions());
}

TEST_F(DiskFolderPosix, RefusesWhatIsNotARegularFileWithoutWaiting) {
  fs::create_directory(path("folder.dat"));
  ASSERT_EQ(std::system(("mkfifo '" + path("pipe.dat").string() + "'").c_str()), 0);
  const auto folder = openDiskFolder(dir_);
  EXPECT_EQ(folder->openInput("folder.dat"), nullptr);
  EXPECT_EQ(folder->openInput("pipe.dat"), nullptr);  // no writer: opening it must not wait for one
  EXPECT_EQ(openDiskFolder("/dev")->openInput("null"), nullptr);
}

TEST_F(DiskFolderPosix, AnOutputHasNoNameInTheFolderUntilItIsCommitted) {
  put(path("t.dat"), "old");
  const auto folder = openDiskFolder(dir_);
  auto out = folder->createOutput("t.dat");
  ASSERT_TRUE(out);
  out->append("new", 3);
  EXPECT_EQ(names(dir_), std::vector<std::string>{"t.dat"});
  out->commit();
  EXPECT_EQ(names(dir_), std::vector<std::string>{"t.dat"});
  EXPECT_EQ(text(path("t.dat")), "new");
}

TEST_F(DiskFolderPosix, TheTemporaryFileGoesWithAProcessThatEndsWithoutClosingIt) {
  put(path("t.dat"), "old");
  const fs::path logs = dir_ / "logs";
  fs::create_directory(logs);
  EXPECT_EQ(runProgram(DATCODEC_ABANDON_OUTPUT_EXE, {dir_.string()}, logs / "out", logs / "err"), 9);
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"logs", "t.dat"}));
  EXPECT_EQ(text(path("t.dat")), "old");
}

// A named temporary file (the fallback where a file system has no unnamed
// files) is removed by each ending signal, and the process then ends by that
// signal; while it runs, the target is refused to others.
TEST_F(DiskFolderPosix, EndingSignalsRemoveANamedTemporaryFileAndEndTheProcessAsTheSignalWould) {
  const rlimit noCore{0, 0};  // SIGXFSZ would dump core
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    put(path("t.dat"), "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    std::string program = DATCODEC_ABANDON_OUTPUT_EXE;
    std::string folderArg = dir_.string();
    std::string mode = "named";
    char* argv[] = {program.data(), folderArg.data(), mode.data(), nullptr};
    // The signals act as they do by default in the program, whatever this process inherited.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ready[1]);
    char said[6] = {};
    const ssize_t n = read(ready[0], said, 5);
    close(ready[0]);
    ASSERT_EQ(std::string(said, n > 0 ? static_cast<size_t>(n) : 0), "ready");

    const std::vector<std::string> during = names(dir_);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].rfind(".t.dat.", 0), 0u) << during[0];
    const auto folder = openDiskFolder(dir_);
    EXPECT_EQ(folder->createOutput("t.dat"), nullptr);
    EXPECT_EQ(folder->createFailure(), "another run is writing t.dat; it is left to that run");

    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"t.dat"});
    EXPECT_EQ(text(path("t.dat")), "old");
    EXPECT_TRUE(folder->createOutput("t.dat"));  // the lock went with the process
  }
}

TEST_F(DiskFolderPosix, ALinkedTargetIsWrittenThroughAndStaysALink) {
  fs::create_directory(path("real"));
  put(path("real") / "t.dat", "old");
  fs::permissions(path("real") / "t.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/t.dat", path("t.dat"));
  fs::create_symlink("t.dat", path("again.dat"));  // a link to the link
  const auto folder = openDiskFolder(dir_);
  for (const char* name : {"t.dat", "again.dat"}) {
    SCOPED_TRACE(name);
    auto out = folder->createOutput(name);
    ASSERT_TRUE(out);
    // The link and the file it names are one target for the lock.
    EXPECT_EQ(openDiskFolder(path("real"))->createOutput("t.dat"), nullptr);
    out->append(name, std::strlen(name));
    out->commit();
    EXPECT_TRUE(fs::is_symlink(path("t.dat")));
    EXPECT_TRUE(fs::is_symlink(path("again.dat")));
    EXPECT_EQ(text(path("real") / "t.dat"), name);
    EXPECT_EQ(fs::status(path("real") / "t.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"again.dat", "real", "t.dat"}));
    EXPECT_EQ(names(path("real")), std::vector<std::string>{"t.dat"});
  }
}

TEST_F(DiskFolderPosix, AReadOnlyTargetIsNotReplacedAndTheRunSaysWhy) {
  const TableSpec table = serverNameTable();
  writeFile(path(table.datName()), tableFile(0, {}));
  put(path(table.txtName()), "keep");
  fs::permissions(path(table.txtName()), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto codePage = CodePage::open("windows-1252");
  RecordingReporter reporter;
  EXPECT_EQ(decodeTable(table, dir_, reporter, *codePage), RunOutcome::Ended);
  EXPECT_EQ(reporter.messages,
            (std::vector<std::string>{"Can't create file", "cannot replace servername-e.txt: it is read-only"}));
  EXPECT_EQ(text(path(table.txtName())), "keep");
  EXPECT_EQ(names(dir_), (std::vector<std::string>{table.datName(), table.txtName()}));
}

TEST_F(DiskFolderPosix, ScratchFilesHaveNoNameOnDisk) {
  const fs::path temporary = dir_ / "tmp";
  fs::create_directory(temporary);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before != nullptr ? before : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  const auto scratch = openScratchFolder();
  auto first = scratch->createOutput("a.txt");
  ASSERT_TRUE(first);
  first->append("abc", 3);
  first->writeAt(0, "x", 1);
  EXPECT_EQ(scratch->openInput("a.txt"), nullptr);  // not yet committed
  first->commit();
  const auto old = scratch->openInput("a.txt");
  ASSERT_TRUE(old);
  auto second = scratch->createOutput("a.txt");
  second->append("yz", 2);
  second->commit();
  const auto now = scratch->openInput("a.txt");
  if (before != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(names(temporary).empty());
  char bytes[4] = {};
  ASSERT_EQ(old->size(), 3u);
  EXPECT_EQ(std::string(bytes, old->readAt(0, bytes, 4)), "xbc");  // an input keeps the version it opened
  ASSERT_EQ(now->size(), 2u);
  EXPECT_EQ(std::string(bytes, now->readAt(0, bytes, 4)), "yz");
}

// Runs datcodec with its address space limited to `limitMiB`; returns the raw wait status.
int runLimited(size_t limitMiB, const std::vector<std::string>& args, const fs::path& err) {
  std::vector<std::string> words{DATCODEC_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{limitMiB << 20, limitMiB << 20};
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (setrlimit(RLIMIT_AS, &limit) != 0 || fd < 0 || dup2(fd, 2) < 0) _exit(120);
    execv(argv[0], argv.data());
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Inputs that would make memory grow with them end the run at once in a
// process that cannot have more than 96 MiB of address space.
TEST_F(DiskFolderPosix, HostileInputEndsTheRunWithinAFixedMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
#endif
  // Texts of 1 GiB without a line end (zero bytes, sparse), for a table whose
  // lines are short and for one whose lines may be as long as any line read.
  for (const char* name : {"servername-e.txt", "itemname-e.txt"}) {
    { std::ofstream(path(name)); }
    fs::resize_file(path(name), uint64_t{1} << 30);
  }
  // An npcgrp record whose first string list claims 2^31-1 entries, in a 1 GiB file.
  Bytes head = DatBuilder().i32(1).i32(0).i32(0).i32(0).i32(0x7FFFFFFF).bytes();
  writeFile(path("npcgrp.dat"), head);
  fs::resize_file(path("npcgrp.dat"), (uint64_t{1} << 30) - 13);
  {
    std::ofstream f(path("npcgrp.dat"), std::ios::binary | std::ios::app);
    f.write(reinterpret_cast<const char*>(kPackageTrailer), sizeof kPackageTrailer);
  }
  const fs::path err = dir_ / "err";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"encode", "servername-e"},
       "datcodec: servername-e.txt line 1: the line is longer than any line of this table can be (32767 characters)\n"},
      {{"encode", "itemname-e"},
       "datcodec: itemname-e.txt line 1: the line is longer than any line of this table can be (33554432 characters)\n"},
      {{"decode", "npcgrp"}, "datcodec: npcgrp.dat file format error\n"},
      {{"check", "npcgrp"}, "datcodec: npcgrp.dat file format error\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-q", "-C", dir_.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const int status = runLimited(96, args, err);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(text(err).substr(0, c.message.size()), c.message);
  }
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"err", "itemname-e.txt", "npcgrp.dat", "servername-e.txt"}));
}

}  // namespace
}  // namespace datcodec::test
