// The file layer: one set of cases that the folder on disk and the folder in
// memory both hold to.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <fstream>
#include <optional>

#include "TestSupport.h"
#include "core/Files.h"
#include "core/MemoryFolder.h"

namespace datcodec::test {
namespace {

enum class Kind { Disk, Memory };

class FolderContract : public DiskTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    DiskTest::SetUp();
    if (GetParam() == Kind::Disk) {
      folder_ = openDiskFolder(dir_);
    } else {
      folder_ = std::make_unique<MemoryFolder>();
    }
  }

  MemoryFolder* memory() { return dynamic_cast<MemoryFolder*>(folder_.get()); }

  void put(const std::string& name, const Bytes& bytes) {
    if (memory() != nullptr) {
      memory()->put(name, bytes);
    } else {
      writeFile(path(name), bytes);
    }
  }
  std::optional<Bytes> get(const std::string& name) {
    if (memory() != nullptr) {
      const Bytes* bytes = memory()->find(name);
      return bytes != nullptr ? std::optional<Bytes>(*bytes) : std::nullopt;
    }
    if (!std::filesystem::exists(path(name))) return std::nullopt;
    return readFile(path(name));
  }
  // Every name in the folder, hidden temporary files included.
  std::vector<std::string> names() {
    if (memory() != nullptr) return memory()->names();
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  static void append(OutputFile& out, const Bytes& bytes) { out.append(bytes.data(), bytes.size()); }

  std::unique_ptr<Folder> folder_;
};

TEST_P(FolderContract, ReadsAtOffsetsUpToTheEnd) {
  put("t.dat", Bytes{1, 2, 3, 4, 5});
  const std::unique_ptr<InputFile> in = folder_->openInput("t.dat");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), 5u);
  unsigned char b[8] = {};
  EXPECT_EQ(in->readAt(1, b, 3), 3u);
  EXPECT_EQ(Bytes(b, b + 3), (Bytes{2, 3, 4}));
  EXPECT_EQ(in->readAt(3, b, 8), 2u);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{4, 5}));
  EXPECT_EQ(in->readAt(5, b, 8), 0u);
  EXPECT_EQ(in->readAt(99, b, 8), 0u);
  EXPECT_EQ(folder_->openInput("missing.dat"), nullptr);
}

TEST_P(FolderContract, OutputTakesItsTargetsPlaceOnlyOnCommit) {
  put("t.dat", Bytes{'o', 'l', 'd'});
  std::unique_ptr<OutputFile> out = folder_->createOutput("t.dat");
  ASSERT_TRUE(out);
  append(*out, Bytes{0, 0, 0, 0, 'n', 'e'});
  append(*out, Bytes{'w'});
  const Bytes count{7, 0, 0, 0};
  out->writeAt(0, count.data(), count.size());
  EXPECT_EQ(get("t.dat"), (Bytes{'o', 'l', 'd'}));
  out->commit();
  out.reset();
  EXPECT_EQ(get("t.dat"), (Bytes{7, 0, 0, 0, 'n', 'e', 'w'}));
  EXPECT_EQ(names(), std::vector<std::string>{"t.dat"});

  out = folder_->createOutput("new.txt");
  ASSERT_TRUE(out);
  out->commit();
  EXPECT_EQ(get("new.txt"), Bytes{});
}

TEST_P(FolderContract, OutputNotCommittedLeavesNothingBehind) {
  put("t.dat", Bytes{'o', 'l', 'd'});
  for (const char* name : {"t.dat", "absent.txt"}) {
    std::unique_ptr<OutputFile> out = folder_->createOutput(name);
    ASSERT_TRUE(out);
    append(*out, Bytes(300000, 'x'));
  }
  EXPECT_EQ(get("t.dat"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(names(), std::vector<std::string>{"t.dat"});
}

TEST_P(FolderContract, BufferedOutputPatchesWhatWasWrittenBeforeAndAfterAFlush) {
  BufferedOutput out(folder_->createOutput("big.dat"));
  const Bytes head{0, 0, 0, 0};
  out.write(head.data(), head.size());
  const Bytes body(700000, 'b');  // beyond the buffer: the head goes to the file first
  out.write(body.data(), body.size());
  const Bytes tail{'t', 'a', 'i', 'l'};
  out.write(tail.data(), tail.size());
  EXPECT_EQ(out.position(), 4u + body.size() + 4u);
  const Bytes count{1, 2, 3, 4};
  out.writeAt(0, count.data(), 4);
  out.writeAt(out.position() - 2, count.data(), 2);
  out.commit();
  Bytes expected(4 + body.size() + 4, 'b');
  std::copy(count.begin(), count.end(), expected.begin());
  const Bytes patchedTail{'t', 'a', 1, 2};
  std::copy(patchedTail.begin(), patchedTail.end(), expected.end() - 4);
  EXPECT_EQ(get("big.dat"), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderContract, ::testing::Values(Kind::Disk, Kind::Memory),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::Disk ? "Disk" : "Memory";
                         });

// An output that appends in the background, as files on disk do: it keeps what
// it is given and notes calls that overlap, which the buffering must never make.
class RecordingOutput final : public OutputFile {
 public:
  explicit RecordingOutput(int failingAppend = 0) : failingAppend_(failingAppend) {}
  bool appendsInBackground() const override { return true; }
  void append(const void* data, size_t n) override {
    const Call call(*this);
    // Slow, as a disk can be: the next buffer fills, and patches come, meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (++appends_ == failingAppend_) throw IoError("cannot write out.bin: No space left on device");
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
  }
  void writeAt(uint64_t offset, const void* data, size_t n) override {
    const Call call(*this);
    std::memcpy(bytes.data() + offset, data, n);
  }
  void commit() override {
    const Call call(*this);
    committed = true;
  }

  Bytes bytes;
  bool committed = false;
  std::atomic<bool> overlapped{false};

 private:
  struct Call {
    explicit Call(RecordingOutput& out) : out_(out) {
      if (out_.inside_.exchange(true)) out_.overlapped = true;
    }
    ~Call() { out_.inside_ = false; }
    RecordingOutput& out_;
  };
  std::atomic<bool> inside_{false};
  int appends_ = 0;
  int failingAppend_;
};

TEST(BufferedOutput, BuffersWrittenInTheBackgroundArriveInOrderWithTheirPatches) {
  auto file = std::make_unique<RecordingOutput>();
  RecordingOutput& recorded = *file;
  Bytes expected;
  BufferedOutput out(std::move(file));  // owns the recording, which lives as long as it
  {
    const Bytes head{0, 0, 0, 0};
    out.write(head.data(), head.size());
    expected = head;
    // Writes of many sizes, one larger than a whole buffer, so that buffers
    // are handed over while others fill and one write goes past them.
    for (size_t i = 0; i < 4000; ++i) {
      const Bytes chunk(i == 1500 ? 600000 : 1 + (i * 7919) % 1500, static_cast<uint8_t>(i));
      out.write(chunk.data(), chunk.size());
      expected.insert(expected.end(), chunk.begin(), chunk.end());
      if (i == 2500) {
        const Bytes patch{9, 9};
        out.writeAt(1000000, patch.data(), 2);  // long handed over
        std::copy(patch.begin(), patch.end(), expected.begin() + 1000000);
      }
    }
    const Bytes count{1, 2, 3, 4};
    out.writeAt(0, count.data(), 4);
    std::copy(count.begin(), count.end(), expected.begin());
    EXPECT_EQ(out.position(), expected.size());
    out.commit();
  }
  EXPECT_TRUE(recorded.committed);
  EXPECT_FALSE(recorded.overlapped);
  EXPECT_EQ(recorded.bytes.size(), expected.size());
  EXPECT_TRUE(recorded.bytes == expected);
}

TEST(BufferedOutput, AFailedBackgroundWriteEndsTheOutputWithItsErrorAndCommitsNothing) {
  auto file = std::make_unique<RecordingOutput>(2);
  RecordingOutput& recorded = *file;
  BufferedOutput out(std::move(file));
  const Bytes chunk(100000, 'x');
  try {
    for (int i = 0; i < 40; ++i) out.write(chunk.data(), chunk.size());
    out.commit();
    FAIL() << "the failed append was not reported";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "cannot write out.bin: No space left on device");
  }
  EXPECT_FALSE(recorded.committed);
}

// What only a disk on one platform can show is in tests/platform/DiskFolder*Test.cpp.
class DiskFolder : public DiskTest {};

TEST_F(DiskFolder, AFolderThatIsNotThereOpensAndCreatesNothing) {
  const auto folder = openDiskFolder(dir_ / "absent");
  EXPECT_EQ(folder->openInput("t.dat"), nullptr);
  EXPECT_EQ(folder->createOutput("t.dat"), nullptr);
}

// A version of a file held by share() stays as it was when a commit replaces
// the file; bytes put shared are the file's bytes, not a copy of them.
TEST(MemoryFolderTest, SharedVersionsOutliveTheirReplacement) {
  MemoryFolder folder;
  auto first = std::make_shared<const Bytes>(Bytes{'o', 'l', 'd'});
  folder.put("t.dat", first);
  EXPECT_EQ(folder.find("t.dat"), first.get());
  const std::shared_ptr<const Bytes> held = folder.share("t.dat");
  first.reset();
  std::unique_ptr<OutputFile> out = folder.createOutput("t.dat");
  const Bytes fresh{'n', 'e', 'w', '!'};
  out->append(fresh.data(), fresh.size());
  out->commit();
  ASSERT_TRUE(held);
  EXPECT_EQ(*held, (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(*folder.share("t.dat"), fresh);
  EXPECT_EQ(folder.share("missing.dat"), nullptr);
  folder.put("u.txt", std::string_view("u"));
  EXPECT_EQ(folder.size(), 2u);
}

}  // namespace
}  // namespace datcodec::test
