#pragma once
// Shared test fixtures: a scratch folder, a reporter that records, and builders
// for table bytes and UTF-16 text files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/ConversionReporter.h"
#include "core/DatFile.h"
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

// A scratch folder per test, with the table runs at hand.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("datcodec-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    codePage_ = CodePage::open("windows-1252");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  RunOutcome decode(const TableSpec& table) { return decodeTable(table, dir_, reporter_, *codePage_); }
  RunOutcome encode(const TableSpec& table) { return encodeTable(table, dir_, reporter_, *codePage_); }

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

  std::filesystem::path dir_;
  std::unique_ptr<CodePage> codePage_;
  RecordingReporter reporter_;
};

}  // namespace datcodec::test
