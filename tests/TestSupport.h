#pragma once
// Shared test fixtures: the table runs on a folder in memory, a scratch folder
// on disk, a reporter that records, and builders for table bytes and UTF-16
// text files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/DatFile.h"
#include "core/MemoryFolder.h"
#include "core/TableRun.h"
#include "core/Text.h"
#include "tables/Tables.h"

namespace datcodec::test {

using Bytes = std::vector<uint8_t>;

struct RecordingReporter : ConversionReporter {
  std::vector<int> progress;
  std::vector<std::string> statuses;
  std::vector<std::string> messages;  // ShowMessage and ShowError, in order
  std::vector<std::string> errors;    // ShowError only

  void SetProgress(int percent) override { progress.push_back(percent); }
  void SetStatusText(TextView text) override { statuses.push_back(toUtf8(text)); }
  void ShowMessage(TextView text) override { messages.push_back(toUtf8(text)); }
  void ShowError(TextView text) override {
    messages.push_back(toUtf8(text));
    errors.push_back(toUtf8(text));
  }
  // Per-record messages go to `messages` as their text alone, as a window shows
  // them, and to `places` as "servername-e.dat record 1".
  std::vector<std::string> places;
  std::vector<std::string> warnings;  // "FILE: TEXT"
  void ShowRecordMessage(const RecordPlace& place, TextView text) override {
    places.push_back(std::string(place.file) + (place.unit == RecordPlace::Unit::Line ? " line " : " record ") +
                     std::to_string(place.number));
    ShowMessage(text);
  }
  void ShowWarning(std::string_view file, TextView text) override {
    warnings.push_back(std::string(file) + ": " + toUtf8(text));
  }
};

// Little-endian byte building for .dat fixtures.
class DatBuilder {
 public:
  DatBuilder& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  DatBuilder& f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return i32(static_cast<int32_t>(bits));
  }
  DatBuilder& u8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  DatBuilder& raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  DatBuilder& ascii(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // A narrow DatString as the encoder writes it.
  DatBuilder& datString(const std::string& s) {
    if (s.empty()) return u8(0);
    const size_t n = s.size() + 1;
    const auto e = static_cast<uint8_t>(n / 64);
    u8(static_cast<uint8_t>((n & 0x3F) | (e ? 0x40 : 0)));
    if (e) u8(e);
    ascii(s);
    return u8(0);
  }
  // A wide DatString (read but never written by the converter).
  DatBuilder& wideDatString(const std::u16string& s) {
    const size_t n = s.size() + 1;
    u8(static_cast<uint8_t>(0x80 | (n & 0x3F) | (n >= 64 ? 0x40 : 0)));
    if (n >= 64) u8(static_cast<uint8_t>(n / 64));
    for (char16_t c : s) u8(static_cast<uint8_t>(c)).u8(static_cast<uint8_t>(c >> 8));
    return u8(0).u8(0);
  }
  DatBuilder& sized(const std::u16string& s) {
    i32(static_cast<int32_t>(2 * s.size()));
    for (char16_t c : s) u8(static_cast<uint8_t>(c)).u8(static_cast<uint8_t>(c >> 8));
    return *this;
  }
  DatBuilder& trailer() {
    bytes_.insert(bytes_.end(), std::begin(kPackageTrailer), std::end(kPackageTrailer));
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A whole table file: count, records, trailer.
inline Bytes tableFile(int32_t count, const DatBuilder& records) {
  DatBuilder b;
  b.i32(count).raw(records.bytes()).trailer();
  return b.bytes();
}

inline Bytes utf16File(const std::u16string& text) {
  Bytes b = {0xFF, 0xFE};
  for (char16_t c : text) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

inline Bytes readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline void writeFile(const std::filesystem::path& p, const std::string& s) { writeFile(p, Bytes(s.begin(), s.end())); }

// The text of a UTF-16LE file with its byte order mark, as UTF-16.
inline std::u16string utf16Text(const Bytes& b) {
  std::u16string s;
  for (size_t i = 2; i + 1 < b.size(); i += 2) s.push_back(static_cast<char16_t>(b[i] | b[i + 1] << 8));
  return s;
}

// A scratch folder on disk per test.
class DiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("datcodec-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(std::random_device()());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  std::filesystem::path dir_;
};

// A file's name in a TableTest's folder, which is in memory. It is no path on
// disk, so that a test cannot look at the disk for it by mistake.
struct FileName {
  std::string name;
};

// The table runs on a folder in memory, new for each test. path(), writeFile(),
// readFile() and exists() reach the files in it.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { codePage_ = CodePage::open("windows-1252"); }

  FileName path(const std::string& name) const { return {name}; }
  void writeFile(const FileName& file, const Bytes& bytes) { folder_.put(file.name, bytes); }
  void writeFile(const FileName& file, const std::string& bytes) { folder_.put(file.name, std::string_view(bytes)); }
  // The file's bytes; none when it is missing.
  Bytes readFile(const FileName& file) const {
    const Bytes* bytes = folder_.find(file.name);
    return bytes != nullptr ? *bytes : Bytes{};
  }
  bool exists(const FileName& file) const { return folder_.contains(file.name); }
  void removeFile(const FileName& file) { folder_.remove(file.name); }
  size_t fileCount() const { return folder_.names().size(); }

  RunOutcome decode(const TableSpec& table) { return decodeTable(table, folder_, reporter_, *codePage_); }
  RunOutcome encode(const TableSpec& table) { return encodeTable(table, folder_, reporter_, *codePage_); }

  // Decodes `dat` as `table` and returns the text written (without the byte order mark).
  std::u16string decodeBytes(const TableSpec& table, const Bytes& dat) {
    writeFile(path(table.datName()), dat);
    EXPECT_EQ(decode(table), RunOutcome::Completed) << (reporter_.messages.empty() ? "" : reporter_.messages.back());
    return utf16Text(readFile(path(table.txtName())));
  }
  // Encodes `text` (written as UTF-16LE with its mark) as `table` and returns the .dat bytes.
  Bytes encodeText(const TableSpec& table, const std::u16string& text) {
    writeFile(path(table.txtName()), utf16File(text));
    EXPECT_EQ(encode(table), RunOutcome::Completed) << (reporter_.messages.empty() ? "" : reporter_.messages.back());
    return readFile(path(table.datName()));
  }

  // Encodes `text` (written as UTF-16LE with its mark) as `table`, expecting the
  // run to end early, and returns the errors it showed.
  std::vector<std::string> encodeErrors(const TableSpec& table, const std::u16string& text) {
    writeFile(path(table.txtName()), utf16File(text));
    reporter_ = {};
    EXPECT_EQ(encode(table), RunOutcome::Ended);
    return reporter_.errors;
  }

  // The bytes that `write` writes.
  Bytes written(const std::function<void(DatWriter&)>& write) {
    MemoryFolder folder;
    {
      BufferedOutput file(folder.createOutput("out.bin"));
      DatWriter out(file, *codePage_);
      write(out);
      file.commit();
    }
    return *folder.find("out.bin");
  }
  // Reads from `bytes` as the records of a table file (nothing after them).
  template <class Read>
  void reading(const Bytes& bytes, Read read) {
    MemoryFolder folder;
    folder.put("in.bin", bytes);
    const std::unique_ptr<InputFile> file = folder.openInput("in.bin");
    DatReader in(*file, 0, file->size(), *codePage_);
    read(in);
  }

  MemoryFolder folder_;
  std::unique_ptr<CodePage> codePage_;
  RecordingReporter reporter_;
};

}  // namespace datcodec::test
