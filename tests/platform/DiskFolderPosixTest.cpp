// The folder on disk on POSIX systems: permissions, and files that are not
// regular files.
#include <fstream>

#include "TestSupport.h"
#include "core/platform/Files.h"

namespace datcodec::test {
namespace {

class DiskFolderPosix : public DiskTest {};

TEST_F(DiskFolderPosix, OutputKeepsTheTargetsPermissionsOrGetsThoseOfANewFile) {
  namespace fs = std::filesystem;
  writeFile(path("t.dat"), Bytes{1});
  fs::permissions(path("t.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto folder = openDiskFolder(dir_);
  for (const char* name : {"t.dat", "new.dat"}) {
    auto out = folder->createOutput(name);
    ASSERT_TRUE(out);
    out->commit();
  }
  EXPECT_EQ(fs::status(path("t.dat")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::ofstream(path("plain")).put('x');  // created with the usual permissions
  EXPECT_EQ(fs::status(path("new.dat")).permissions(), fs::status(path("plain")).permissions());
}

TEST_F(DiskFolderPosix, RefusesWhatIsNotARegularFileWithoutWaiting) {
  std::filesystem::create_directory(path("folder.dat"));
  ASSERT_EQ(std::system(("mkfifo '" + path("pipe.dat").string() + "'").c_str()), 0);
  const auto folder = openDiskFolder(dir_);
  EXPECT_EQ(folder->openInput("folder.dat"), nullptr);
  EXPECT_EQ(folder->openInput("pipe.dat"), nullptr);  // no writer: opening it must not wait for one
  EXPECT_EQ(openDiskFolder("/dev")->openInput("null"), nullptr);
}

}  // namespace
}  // namespace datcodec::test
