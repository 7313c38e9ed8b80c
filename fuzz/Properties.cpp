#include "fuzz/Properties.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/MemoryFolder.h"
#include "core/UnicodeTextFile.h"
#include "tables/Tables.h"

namespace datcodec::fuzz {
namespace {

using Bytes = std::vector<uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

// Byte 0 of a table input cycles through these after the thirteen tables; the
// default comes first, so that byte 0 to 12 pick the tables as the files are.
constexpr std::array<const char*, kPickedCodePages> kCodePages = {"windows-1252", "windows-932", "windows-1251"};

// The text target reads through a buffer far smaller than the runs' 256 KiB, so
// that lines cross its end, the mark with them, and make it grow. Inputs whose
// byte 0 has 1 in its low three bits are repeated to many times its size.
constexpr size_t kTextReaderBuffer = 64;
constexpr size_t kStretchTo = 4096;
bool stretched(uint8_t options) { return (options & 7) == 1; }

const char kSentinel[] = "a run that ends early must leave this file as it was\n";

// Whether two versions of a file (nullptr: missing) hold the same bytes. A
// folder shares a file's bytes with whoever holds them, and they never change,
// so a file that was not replaced is the same without a comparison.
bool same(const SharedBytes& a, const SharedBytes& b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return *a == *b;
}

const SharedBytes& sentinel() {
  static const SharedBytes bytes = std::make_shared<const Bytes>(kSentinel, kSentinel + sizeof kSentinel - 1);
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

  // Forgets the last run; the texts keep their room for the next one.
  void reset() {
    badProgress_.clear();
    lastProgress_ = -1;
    statusCount_ = 0;
    completed_ = false;
    lastMessage_.clear();
    last_ = Event::None;
  }

  void SetProgress(int percent) override {
    if ((percent < 0 || percent > 99) && badProgress_.empty()) badProgress_ = std::to_string(percent);
    lastProgress_ = percent;
    last_ = Event::Progress;
  }
  void SetStatusText(TextView text) override {
    if (statusCount_ < firstStatuses_.size()) firstStatuses_[statusCount_].assign(text);
    ++statusCount_;
    if (text == u"Completed") completed_ = true;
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
      if (statusCount_ != 2 || firstStatuses_[0] != loopStatus || firstStatuses_[1] != u"Completed" ||
          last_ != Event::Status || lastProgress_ != 0) {
        return "a completed run did not report \"" + toUtf8(loopStatus) +
               "\", progress 0 and \"Completed\" in that order";
      }
      return {};
    }
    if (completed_) return "a run that ended early reported \"Completed\"";
    if (last_ != Event::Message && last_ != Event::Error) return "a run ended early without a message";
    return {};
  }

  Event last() const { return last_; }
  const Text& lastMessage() const { return lastMessage_; }

 private:
  std::string badProgress_;
  int lastProgress_ = -1;
  // The statuses: how many, the first two, and whether one was "Completed".
  size_t statusCount_ = 0;
  std::array<Text, 2> firstStatuses_;
  bool completed_ = false;
  Text lastMessage_;
  Event last_ = Event::None;
};

// One table in a folder in memory: its two files and its runs, each checked for
// what every run promises. One is kept for each table and code page from one
// input to the next (see folderFor), with its names, messages and log.
class TableFolder {
 public:
  TableFolder(const TableSpec& table, const CodePage& codePage)
      : table_(table),
        codePage_(codePage),
        dat_(table.datName()),
        txt_(table.txtName()),
        formatError_(widen(dat_ + " file format error")),
        lineError_(widen(txt_ + " line ")) {}

  // Empties the folder once an input is checked, so that the next one starts
  // from the same empty folder, and the input's runs together free all they
  // allocate (when they free less, libFuzzer runs the input again to look for
  // a leak).
  void clear() { folder_.clear(); }

  void putDat(const uint8_t* data, size_t size) { folder_.put(dat_, Bytes(data, data + size)); }
  void putTxt(const uint8_t* data, size_t size) { folder_.put(txt_, Bytes(data, data + size)); }

  // Decodes the .dat in place. An early end shows the format message, and
  // leaves the .txt as it was; the .dat is never changed.
  std::string decode(RunOutcome& outcome) {
    folder_.put(txt_, sentinel());
    const SharedBytes input = folder_.share(dat_);
    RunLog& log = log_;
    log.reset();
    try {
      outcome = decodeTable(table_, folder_, log, codePage_);
    } catch (const std::exception& e) {
      return std::string("the decode run let an exception out: ") + e.what();
    }
    std::string failure = log.verify(outcome, u"Decoding...");
    if (failure.empty() && outcome == RunOutcome::Ended &&
        (log.last() != RunLog::Event::Message || log.lastMessage() != formatError_)) {
      failure = "the decode run ended with \"" + toUtf8(log.lastMessage()) + "\", not the format message";
    }
    if (failure.empty() && !same(folder_.share(dat_), input)) failure = "the decode run changed its .dat";
    if (failure.empty() && outcome == RunOutcome::Ended && !same(folder_.share(txt_), sentinel())) {
      failure = "the decode run ended early but replaced the .txt";
    }
    if (failure.empty()) failure = strayFiles();
    return failure;
  }

  // Encodes the .txt in place. An early end shows an error naming the text file
  // and line, and leaves the .dat as it was; the .txt is never changed.
  std::string encode(RunOutcome& outcome) {
    folder_.put(dat_, sentinel());
    const SharedBytes input = folder_.share(txt_);
    RunLog& log = log_;
    log.reset();
    try {
      outcome = encodeTable(table_, folder_, log, codePage_);
    } catch (const std::exception& e) {
      return std::string("the encode run let an exception out: ") + e.what();
    }
    std::string failure = log.verify(outcome, u"Restoring...");
    if (failure.empty() && outcome == RunOutcome::Ended &&
        (log.last() != RunLog::Event::Error || !log.lastMessage().starts_with(lineError_))) {
      failure = "the encode run ended with \"" + toUtf8(log.lastMessage()) + "\", which names no line of " +
                table_.txtName();
    }
    if (failure.empty() && !same(folder_.share(txt_), input)) failure = "the encode run changed its .txt";
    if (failure.empty() && outcome == RunOutcome::Ended && !same(folder_.share(dat_), sentinel())) {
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
  //
  // A run's output depends on its input alone. So once an encode gives back
  // the .dat the round trip started from, or a decode the text the first decode
  // gave, the runs that would follow repeat earlier ones on the same input, with
  // the same outcome and output, and are not run again.
  std::string roundTrip(bool mustDecode) {
    RunOutcome outcome{};
    const SharedBytes startDat = folder_.share(dat_);
    if (std::string f = decode(outcome); !f.empty()) return f;
    if (outcome == RunOutcome::Ended) {
      return mustDecode ? "the decoder ended on a .dat that the encoder wrote" : std::string();
    }
    const SharedBytes decodedTxt = folder_.share(txt_);
    // Decoded text may hold what cannot be encoded (a string with a tab or a line
    // break in it, a string too long for the narrow form): such an encode ends.
    if (std::string f = encode(outcome); !f.empty()) return "encoding the decoded text: " + f;
    if (outcome == RunOutcome::Ended) return {};
    const SharedBytes firstDat = folder_.share(dat_);
    if (same(firstDat, startDat)) return {};
    if (std::string f = decode(outcome); !f.empty()) return "decoding the encoded text: " + f;
    if (outcome == RunOutcome::Ended) {
      return counted() ? "the decoder ended on a .dat that the encoder wrote from decoded text" : std::string();
    }
    const SharedBytes firstTxt = folder_.share(txt_);
    if (same(firstTxt, decodedTxt)) return {};
    if (std::string f = encode(outcome); !f.empty()) return "encoding again: " + f;
    if (outcome == RunOutcome::Ended) return "the second encode ended where the first completed";
    const SharedBytes secondDat = folder_.share(dat_);
    if (!same(secondDat, firstDat)) return "a second round trip changed the .dat: " + difference(firstDat, secondDat);
    if (std::string f = decode(outcome); !f.empty()) return "decoding again: " + f;
    if (outcome == RunOutcome::Ended) return "the second decode ended where the first completed";
    const SharedBytes secondTxt = folder_.share(txt_);
    if (!same(secondTxt, firstTxt)) return "a second round trip changed the .txt: " + difference(firstTxt, secondTxt);
    return {};
  }

 private:
  bool counted() const { return table_.layout.fixedRecordCount == 0; }

  // A run leaves nothing behind but its two files (no temporary files).
  std::string strayFiles() const {
    if (folder_.size() == 2 && folder_.contains(dat_) && folder_.contains(txt_)) return {};
    for (const std::string& name : folder_.names()) {
      if (name != dat_ && name != txt_) return "a run left " + name;
    }
    return {};
  }

  static std::string difference(const SharedBytes& first, const SharedBytes& second) {
    static const Bytes none;
    const Bytes& a = first ? *first : none;
    const Bytes& b = second ? *second : none;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "first difference at byte " + std::to_string(at.first - a.begin()) + " (" + std::to_string(a.size()) +
           " and " + std::to_string(b.size()) + " bytes)";
  }

  const TableSpec& table_;
  const CodePage& codePage_;
  MemoryFolder folder_;
  std::string dat_;
  std::string txt_;
  Text formatError_;  // the message of a decode that ends early
  Text lineError_;    // how the message of an encode that ends early starts
  RunLog log_;        // what the last run reported
};

// The folder of `table` and `codePage`, made at its first use and kept, empty
// between inputs.
TableFolder& folderFor(const TableSpec& table, const CodePage& codePage) {
  struct Entry {
    const TableSpec* table;
    const CodePage* codePage;
    std::unique_ptr<TableFolder> folder;
  };
  static std::vector<Entry> folders;
  for (Entry& e : folders) {
    if (e.table == &table && e.codePage == &codePage) return *e.folder;
  }
  folders.push_back({&table, &codePage, std::make_unique<TableFolder>(table, codePage)});
  return *folders.back().folder;
}

// Whether two texts are the same (in one comparison of their bytes).
bool sameText(const Text& a, const Text& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// `bytes` as UTF-16 when they are well-formed UTF-8 (the byte sequences of
// Unicode's table of them: no overlong forms, no surrogates, nothing past
// U+10FFFF); false otherwise.
bool wellFormedUtf8(std::string_view bytes, Text& out) {
  out.clear();
  auto in = [&](size_t i, unsigned lo, unsigned hi) {
    return i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= lo && static_cast<unsigned char>(bytes[i]) <= hi;
  };
  for (size_t i = 0; i < bytes.size();) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    if (b < 0x80) length = 1;
    else if (b >= 0xC2 && b <= 0xDF) length = in(i + 1, 0x80, 0xBF) ? 2 : 0;
    else if (b == 0xE0) length = in(i + 1, 0xA0, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (b == 0xED) length = in(i + 1, 0x80, 0x9F) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (b >= 0xE1 && b <= 0xEF) length = in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (b == 0xF0) length = in(i + 1, 0x90, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (b == 0xF4) length = in(i + 1, 0x80, 0x8F) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (b >= 0xF1 && b <= 0xF3) length = in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    if (length == 0) {
      out.clear();
      return false;
    }
    static constexpr unsigned kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t cp = b & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return true;
}

// What a text file holds, line by line, split the simple way: the reference the
// reader is held to. Calls onLine(line, comparable) for each line in turn, where
// `comparable` is false for a line of a UTF-8 file whose bytes are not valid
// UTF-8 (such lines are not compared). Returns whether a line holds a line feed,
// which only a stray last byte 0x0A of a UTF-16 file gives.
template <class OnLine>
bool forEachExpectedLine(const Bytes& file, OnLine onLine) {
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
    bool lineFeed = false;
    for (size_t i = from; i < n; i += 2) {
      char16_t unit = file[i];
      if (i + 1 < n) {
        unit = encoding == Le ? static_cast<char16_t>(file[i] | file[i + 1] << 8)
                              : static_cast<char16_t>(file[i] << 8 | file[i + 1]);
      }
      open = true;
      if (unit == u'\n' && i + 1 < n) {
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        onLine(line, true);
        line.clear();
        open = false;
      } else {
        if (unit == u'\n') lineFeed = true;
        line.push_back(unit);
      }
    }
    if (open) {
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      onLine(line, true);
    }
    return lineFeed;
  }
  // Byte-wise: LF ends a line.
  Text line;
  size_t start = from;
  while (start < n) {
    size_t end = start;
    while (end < n && file[end] != '\n') ++end;
    const bool terminated = end < n;
    std::string_view bytes(reinterpret_cast<const char*>(file.data()) + start, end - start);
    if (encoding == Ansi8) {
      line.assign(bytes.begin(), bytes.end());
      for (char16_t& c : line) c = static_cast<unsigned char>(c);
      // Text mode turns CR LF into LF; then one CR before the (removed) line end goes.
      if (terminated && !line.empty() && line.back() == u'\r') line.pop_back();
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      onLine(line, true);
    } else {
      const bool valid = wellFormedUtf8(bytes, line);
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      onLine(line, valid);
    }
    start = end + 1;
  }
  return false;
}

// Reads every line as the encode run does (while the position is short of the
// length), checking that each read moves the position on, and hands each line
// to `onLine`, which returns "" or what went wrong.
template <class OnLine>
std::string readLines(MemoryFolder& folder, std::string_view name, OnLine onLine) {
  CUnicodeTextFile file(kTextReaderBuffer);
  if (!file.Open(folder, name)) return "the text file could not be opened";
  const uint64_t length = file.GetLength();
  Text line;
  uint64_t position = file.GetPosition();
  while (position < length) {
    const bool read = file.ReadString(line);
    const uint64_t next = file.GetPosition();
    if (next <= position) return "a read at byte " + std::to_string(position) + " did not move the position on";
    if (next > length) return "the position ran past the end of the file";
    if (read) {
      if (std::string f = onLine(line); !f.empty()) return f;
    } else if (!line.empty()) {
      return "a read that found the end returned a line";
    }
    position = next;
  }
  if (file.ReadString(line) || !line.empty()) return "a read after the end returned a line";
  return {};
}

}  // namespace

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
  TableFolder& folder = folderFor(table, codePage);
  folder.putDat(dat, size);
  std::string failure = folder.roundTrip(false);
  folder.clear();
  return failure;
}

std::string checkEncode(const TableSpec& table, const CodePage& codePage, const uint8_t* txt, size_t size) {
  TableFolder& folder = folderFor(table, codePage);
  folder.putTxt(txt, size);
  RunOutcome outcome{};
  std::string failure = folder.encode(outcome);
  if (failure.empty() && outcome == RunOutcome::Completed) failure = folder.roundTrip(table.layout.fixedRecordCount == 0);
  folder.clear();
  return failure;
}

std::string checkTextFile(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  auto input = std::make_shared<Bytes>();
  Bytes& file = *input;
  if (stretched(data[0]) && size > 1) {
    file.reserve(kStretchTo + size);
    while (file.size() < kStretchTo) file.insert(file.end(), data + 1, data + size);
  } else {
    file.assign(data + 1, data + size);
  }
  MemoryFolder folder;
  folder.put("input.txt", std::move(input));
  // The lines read, the first `count` of `lines`. The vector is kept from one
  // input to the next so that its lines keep their room: a line read is copied
  // into one, mostly without an allocation.
  static std::vector<Text> lines;
  size_t count = 0;
  const auto keep = [&count](const Text& line) {
    if (count == lines.size()) lines.emplace_back();
    lines[count++].assign(line);
    return std::string();
  };
  if (std::string f = readLines(folder, "input.txt", keep); !f.empty()) return f;

  size_t expectedCount = 0;
  std::string differs;
  const bool strayLineFeed = forEachExpectedLine(file, [&](const Text& expected, bool comparable) {
    const size_t i = expectedCount++;
    if (differs.empty() && comparable && i < count && !sameText(lines[i], expected)) {
      differs = "line " + std::to_string(i + 1) + " reads as \"" + toUtf8(lines[i]) + "\", not \"" +
                toUtf8(expected) + "\"";
    }
  });
  if (count != expectedCount) {
    return "read " + std::to_string(count) + " lines where the file holds " + std::to_string(expectedCount);
  }
  if (!differs.empty()) return differs;

  // Lines written back (each with CR LF) read back the same. A stray last byte
  // 0x0A of a UTF-16 file reads as the character U+000A, which would end a line
  // when written, so such a file is left out here.
  if (strayLineFeed) return {};
  {
    UnicodeTextWriter out;
    if (!out.create(folder, "copy.txt")) return "the copy could not be created";
    for (size_t i = 0; i < count; ++i) {
      out.writeString(lines[i]);
      out.writeString(u"\r\n");
    }
    out.commit();
  }
  size_t readBack = 0;
  bool differ = false;
  const auto compare = [&](const Text& line) {
    differ = differ || readBack >= count || !sameText(line, lines[readBack]);
    ++readBack;
    return std::string();
  };
  if (std::string f = readLines(folder, "copy.txt", compare); !f.empty()) return "reading the written copy: " + f;
  if (differ || readBack != count) return "lines written and read back are not the same";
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
