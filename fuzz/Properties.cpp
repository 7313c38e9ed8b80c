#include "fuzz/Properties.h"

#include <stdlib.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "core/UnicodeTextFile.h"
#include "tables/Tables.h"

namespace datcodec::fuzz {
namespace {

using Bytes = std::vector<uint8_t>;

// Byte 0 of a table input cycles through these after the thirteen tables; the
// default comes first, so that byte 0 to 12 pick the tables as the files are.
constexpr std::array<const char*, kPickedCodePages> kCodePages = {"windows-1252", "windows-932", "windows-1251"};

// Text inputs whose byte 0 has 1 in its low three bits are repeated past the
// reader's buffer (256 KiB); one in eight, as they take long to check.
constexpr size_t kStretchTo = 260 * 1024;
bool stretched(uint8_t options) { return (options & 7) == 1; }

const char kSentinel[] = "a run that ends early must leave this file as it was\n";

// A folder of this process, removed when the process ends normally.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (const char* chosen = std::getenv("DATCODEC_FUZZ_SCRATCH"); chosen != nullptr && *chosen != '\0') {
      base = chosen;
    } else if (std::filesystem::is_directory("/dev/shm", ec)) {
      base = "/dev/shm";
    }
    std::string pattern = (base / "datcodec-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("datcodec fuzz: cannot create a scratch folder");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

Bytes readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& p, const uint8_t* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "datcodec fuzz: cannot write %s\n", p.c_str());
    std::abort();
  }
}

void writeBytes(const std::filesystem::path& p, const Bytes& b) { writeBytes(p, b.data(), b.size()); }

const Bytes& sentinel() {
  static const Bytes bytes(kSentinel, kSentinel + sizeof kSentinel - 1);
  return bytes;
}

const CodePage& codePage(size_t index) {
  static std::array<std::unique_ptr<CodePage>, kCodePages.size()> pages;
  if (!pages[index]) {
    pages[index] = CodePage::open(kCodePages[index]);
    if (!pages[index]) {
      std::fprintf(stderr, "datcodec fuzz: code page %s is not known\n", kCodePages[index]);
      std::abort();
    }
  }
  return *pages[index];
}

// Takes what a run reports and keeps what the properties need: the order of
// the last events, the statuses, and any progress outside 0 to 99.
class RunLog final : public ConversionReporter {
 public:
  enum class Event { None, Progress, Status, Message, Error };

  void SetProgress(int percent) override {
    if ((percent < 0 || percent > 99) && badProgress_.empty()) badProgress_ = std::to_string(percent);
    lastProgress_ = percent;
    last_ = Event::Progress;
  }
  void SetStatusText(TextView text) override {
    statuses_.emplace_back(text);
    last_ = Event::Status;
  }
  void ShowMessage(TextView text) override {
    lastMessage_.assign(text);
    last_ = Event::Message;
  }
  void ShowError(TextView text) override {
    lastMessage_.assign(text);
    last_ = Event::Error;
  }

  // "" when the reports fit the outcome; `loopStatus` is the status of the run's loop.
  std::string verify(RunOutcome outcome, TextView loopStatus) const {
    if (!badProgress_.empty()) return "progress " + badProgress_ + " is outside 0 to 99";
    if (outcome == RunOutcome::Completed) {
      if (statuses_.size() != 2 || statuses_[0] != loopStatus || statuses_[1] != u"Completed" ||
          last_ != Event::Status || lastProgress_ != 0) {
        return "a completed run did not report \"" + toUtf8(loopStatus) +
               "\", progress 0 and \"Completed\" in that order";
      }
      return {};
    }
    for (const Text& s : statuses_) {
      if (s == u"Completed") return "a run that ended early reported \"Completed\"";
    }
    if (last_ != Event::Message && last_ != Event::Error) return "a run ended early without a message";
    return {};
  }

  Event last() const { return last_; }
  const Text& lastMessage() const { return lastMessage_; }

 private:
  std::string badProgress_;
  int lastProgress_ = -1;
  std::vector<Text> statuses_;
  Text lastMessage_;
  Event last_ = Event::None;
};

// One table in the scratch folder: its two files and its runs, each checked for
// what every run promises.
class TableFolder {
 public:
  TableFolder(const TableSpec& table, const CodePage& codePage)
      : table_(table),
        codePage_(codePage),
        folder_(scratchFolder()),
        dat_(folder_ / table.datName()),
        txt_(folder_ / table.txtName()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      std::filesystem::remove_all(entry.path(), ec);
    }
  }

  const std::filesystem::path& dat() const { return dat_; }
  const std::filesystem::path& txt() const { return txt_; }

  // Decodes the .dat in place. An early end shows the format message, and
  // leaves the .txt as it was; the .dat is never changed.
  std::string decode(RunOutcome& outcome) {
    writeBytes(txt_, sentinel());
    const Bytes input = readBytes(dat_);
    RunLog log;
    try {
      outcome = decodeTable(table_, folder_, log, codePage_);
    } catch (const std::exception& e) {
      return std::string("the decode run let an exception out: ") + e.what();
    }
    std::string failure = log.verify(outcome, u"Decoding...");
    if (failure.empty() && outcome == RunOutcome::Ended &&
        (log.last() != RunLog::Event::Message || log.lastMessage() != widen(table_.datName() + " file format error"))) {
      failure = "the decode run ended with \"" + toUtf8(log.lastMessage()) + "\", not the format message";
    }
    if (failure.empty() && readBytes(dat_) != input) failure = "the decode run changed its .dat";
    if (failure.empty() && outcome == RunOutcome::Ended && readBytes(txt_) != sentinel()) {
      failure = "the decode run ended early but replaced the .txt";
    }
    if (failure.empty()) failure = strayFiles();
    return failure;
  }

  // Encodes the .txt in place. An early end shows an error naming the text file
  // and line, and leaves the .dat as it was; the .txt is never changed.
  std::string encode(RunOutcome& outcome) {
    writeBytes(dat_, sentinel());
    const Bytes input = readBytes(txt_);
    RunLog log;
    try {
      outcome = encodeTable(table_, folder_, log, codePage_);
    } catch (const std::exception& e) {
      return std::string("the encode run let an exception out: ") + e.what();
    }
    std::string failure = log.verify(outcome, u"Restoring...");
    if (failure.empty() && outcome == RunOutcome::Ended &&
        (log.last() != RunLog::Event::Error || !log.lastMessage().starts_with(widen(table_.txtName() + " line ")))) {
      failure = "the encode run ended with \"" + toUtf8(log.lastMessage()) + "\", which names no line of " +
                table_.txtName();
    }
    if (failure.empty() && readBytes(txt_) != input) failure = "the encode run changed its .txt";
    if (failure.empty() && outcome == RunOutcome::Ended && readBytes(dat_) != sentinel()) {
      failure = "the encode run ended early but replaced the .dat";
    }
    if (failure.empty()) failure = strayFiles();
    return failure;
  }

  // With a .dat in place: decode, encode, decode, then once more encode and
  // decode, which must give the same bytes and the same text as the first round
  // trip. `mustDecode`: the .dat was written by the encoder, so its own decoder
  // must read it (tables with a record count; the others read a fixed number of
  // records whatever the text held).
  std::string roundTrip(bool mustDecode) {
    RunOutcome outcome{};
    if (std::string f = decode(outcome); !f.empty()) return f;
    if (outcome == RunOutcome::Ended) {
      return mustDecode ? "the decoder ended on a .dat that the encoder wrote" : std::string();
    }
    // Decoded text may hold what cannot be encoded (a string with a tab or a line
    // break in it, a string too long for the narrow form): such an encode ends.
    if (std::string f = encode(outcome); !f.empty()) return "encoding the decoded text: " + f;
    if (outcome == RunOutcome::Ended) return {};
    const Bytes firstDat = readBytes(dat_);
    if (std::string f = decode(outcome); !f.empty()) return "decoding the encoded text: " + f;
    if (outcome == RunOutcome::Ended) {
      return counted() ? "the decoder ended on a .dat that the encoder wrote from decoded text" : std::string();
    }
    const Bytes firstTxt = readBytes(txt_);
    if (std::string f = encode(outcome); !f.empty()) return "encoding again: " + f;
    if (outcome == RunOutcome::Ended) return "the second encode ended where the first completed";
    const Bytes secondDat = readBytes(dat_);
    if (secondDat != firstDat) return "a second round trip changed the .dat: " + difference(firstDat, secondDat);
    if (std::string f = decode(outcome); !f.empty()) return "decoding again: " + f;
    if (outcome == RunOutcome::Ended) return "the second decode ended where the first completed";
    const Bytes secondTxt = readBytes(txt_);
    if (secondTxt != firstTxt) return "a second round trip changed the .txt: " + difference(firstTxt, secondTxt);
    return {};
  }

 private:
  bool counted() const { return table_.layout.fixedRecordCount == 0; }

  // A run leaves nothing behind but its two files (no temporary files).
  std::string strayFiles() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      if (entry.path() != dat_ && entry.path() != txt_) return "a run left " + entry.path().filename().string();
    }
    return {};
  }

  static std::string difference(const Bytes& a, const Bytes& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "first difference at byte " + std::to_string(at.first - a.begin()) + " (" + std::to_string(a.size()) +
           " and " + std::to_string(b.size()) + " bytes)";
  }

  const TableSpec& table_;
  const CodePage& codePage_;
  const std::filesystem::path& folder_;
  std::filesystem::path dat_;
  std::filesystem::path txt_;
};

// What a text file holds, line by line, split the simple way: the reference the
// reader is held to.
struct ExpectedLines {
  std::vector<Text> lines;
  // For UTF-8 files: whether each line's bytes were valid UTF-8 (only those are compared).
  std::vector<bool> comparable;
};

ExpectedLines expectedLines(const Bytes& file) {
  ExpectedLines result;
  const size_t n = file.size();
  enum { Ansi8, Le, Be, Utf8 } encoding = Ansi8;
  size_t from = 0;
  if (n >= 2 && file[0] == 0xFF && file[1] == 0xFE) {
    encoding = Le;
    from = 2;
  } else if (n >= 2 && file[0] == 0xFE && file[1] == 0xFF) {
    encoding = Be;
    from = 2;
  } else if (n >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF) {
    encoding = Utf8;
    from = 3;
  }
  if (encoding == Le || encoding == Be) {
    // Units of two bytes; a stray last byte is a unit of its own. Only a whole LF unit ends a line.
    Text line;
    bool open = false;
    for (size_t i = from; i < n; i += 2) {
      char16_t unit = file[i];
      if (i + 1 < n) {
        unit = encoding == Le ? static_cast<char16_t>(file[i] | file[i + 1] << 8)
                              : static_cast<char16_t>(file[i] << 8 | file[i + 1]);
      }
      open = true;
      if (unit == u'\n' && i + 1 < n) {
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        result.lines.push_back(line);
        line.clear();
        open = false;
      } else {
        line.push_back(unit);
      }
    }
    if (open) {
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      result.lines.push_back(line);
    }
    result.comparable.assign(result.lines.size(), true);
    return result;
  }
  // Byte-wise: LF ends a line.
  size_t start = from;
  while (start < n) {
    size_t end = start;
    while (end < n && file[end] != '\n') ++end;
    const bool terminated = end < n;
    std::string_view bytes(reinterpret_cast<const char*>(file.data()) + start, end - start);
    if (encoding == Ansi8) {
      Text line(bytes.begin(), bytes.end());
      for (char16_t& c : line) c = static_cast<unsigned char>(c);
      // Text mode turns CR LF into LF; then one CR before the (removed) line end goes.
      if (terminated && !line.empty() && line.back() == u'\r') line.pop_back();
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      result.lines.push_back(line);
      result.comparable.push_back(true);
    } else {
      UErrorCode status = U_ZERO_ERROR;
      int32_t length = 0;
      Text line(bytes.size() + 1, u'\0');
      u_strFromUTF8(reinterpret_cast<UChar*>(line.data()), static_cast<int32_t>(line.size()), &length, bytes.data(),
                    static_cast<int32_t>(bytes.size()), &status);
      const bool valid = U_SUCCESS(status);
      line.resize(valid ? static_cast<size_t>(length) : 0);
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      result.lines.push_back(line);
      result.comparable.push_back(valid);
    }
    start = end + 1;
  }
  return result;
}

// Reads every line as the encode run does (while the position is short of the
// length), checking that each read moves the position on.
std::string readLines(const std::filesystem::path& path, std::vector<Text>& lines) {
  CUnicodeTextFile file;
  if (!file.Open(path, CUnicodeTextFile::modeRead | CUnicodeTextFile::shareDenyWrite | CUnicodeTextFile::typeText)) {
    return "the text file could not be opened";
  }
  const uint64_t length = file.GetLength();
  Text line;
  uint64_t position = file.GetPosition();
  while (position < length) {
    const bool read = file.ReadString(line);
    const uint64_t next = file.GetPosition();
    if (next <= position) return "a read at byte " + std::to_string(position) + " did not move the position on";
    if (next > length) return "the position ran past the end of the file";
    if (read) {
      lines.push_back(line);
    } else if (!line.empty()) {
      return "a read that found the end returned a line";
    }
    position = next;
  }
  if (file.ReadString(line) || !line.empty()) return "a read after the end returned a line";
  return {};
}

}  // namespace

const std::filesystem::path& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path();
}

bool targetFromName(std::string_view name, Target& target) {
  if (name == "decode") target = Target::Decode;
  else if (name == "encode") target = Target::Encode;
  else if (name == "text") target = Target::Text;
  else return false;
  return true;
}

Pick pickTable(uint8_t byte) {
  return {findTable(byte % kTableCount + 1), &codePage((byte / kTableCount) % kCodePages.size())};
}

uint8_t pickByte(int kind, int page) { return static_cast<uint8_t>(kind - 1 + page * kTableCount); }

std::string checkDecode(const TableSpec& table, const CodePage& codePage, const uint8_t* dat, size_t size) {
  TableFolder folder(table, codePage);
  writeBytes(folder.dat(), dat, size);
  return folder.roundTrip(false);
}

std::string checkEncode(const TableSpec& table, const CodePage& codePage, const uint8_t* txt, size_t size) {
  TableFolder folder(table, codePage);
  writeBytes(folder.txt(), txt, size);
  RunOutcome outcome{};
  if (std::string f = folder.encode(outcome); !f.empty()) return f;
  if (outcome == RunOutcome::Ended) return {};
  return folder.roundTrip(table.layout.fixedRecordCount == 0);
}

std::string checkTextFile(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  Bytes file(data + 1, data + size);
  if (stretched(data[0]) && !file.empty()) {
    const Bytes once = file;
    while (file.size() < kStretchTo) file.insert(file.end(), once.begin(), once.end());
  }
  const std::filesystem::path path = scratchFolder() / "text-input.txt";
  writeBytes(path, file);
  std::vector<Text> lines;
  if (std::string f = readLines(path, lines); !f.empty()) return f;

  const ExpectedLines expected = expectedLines(file);
  if (lines.size() != expected.lines.size()) {
    return "read " + std::to_string(lines.size()) + " lines where the file holds " +
           std::to_string(expected.lines.size());
  }
  bool strayLineFeed = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (expected.comparable[i] && lines[i] != expected.lines[i]) {
      return "line " + std::to_string(i + 1) + " reads as \"" + toUtf8(lines[i]) + "\", not \"" +
             toUtf8(expected.lines[i]) + "\"";
    }
    if (lines[i].find(u'\n') != Text::npos) strayLineFeed = true;
  }

  // Lines written back (each with CR LF) read back the same. A stray last byte
  // 0x0A of a UTF-16 file reads as the character U+000A, which would end a line
  // when written, so such a file is left out here, as are the long stretched
  // files (the writer has no line-length cases).
  if (strayLineFeed || stretched(data[0])) return {};
  const std::filesystem::path copy = scratchFolder() / "text-copy.txt";
  {
    CUnicodeTextFile out;
    if (!out.Open(copy, CUnicodeTextFile::modeCreate | CUnicodeTextFile::modeWrite | CUnicodeTextFile::typeText |
                            CUnicodeTextFile::UnicodeWrite)) {
      return "the copy could not be created";
    }
    for (const Text& line : lines) out.WriteString(line + u"\r\n");
    out.Close();
  }
  std::vector<Text> again;
  if (std::string f = readLines(copy, again); !f.empty()) return "reading the written copy: " + f;
  if (again != lines) return "lines written and read back are not the same";
  return {};
}

std::string checkInput(Target target, const uint8_t* data, size_t size) {
  try {
    if (target == Target::Text) return checkTextFile(data, size);
    if (size == 0) return {};
    const Pick pick = pickTable(data[0]);
    if (pick.table == nullptr || !pick.table->present()) return {};
    if (target == Target::Decode) return checkDecode(*pick.table, *pick.codePage, data + 1, size - 1);
    return checkEncode(*pick.table, *pick.codePage, data + 1, size - 1);
  } catch (const std::exception& e) {
    return std::string("an exception escaped: ") + e.what();
  }
}

}  // namespace datcodec::fuzz
