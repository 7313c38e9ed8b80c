#include "core/TableLint.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Tokens.h"
#include "core/UnicodeTextFile.h"

namespace datcodec {
namespace {

// The key of a tab field: the text before "=", without the blanks some tables
// put around it; the whole field when it has no "=" (a marker).
TextView keyOf(TextView field) {
  const size_t eq = field.find(u'=');
  TextView key = eq == TextView::npos ? field : field.substr(0, eq);
  while (!key.empty() && key.back() == u' ') key.remove_suffix(1);
  while (!key.empty() && key.front() == u' ') key.remove_prefix(1);
  return key;
}

std::string inQuotes(TextView text) {
  std::string quoted(1, '"');
  quoted += toUtf8(text);
  quoted += '"';
  return quoted;
}

// The tab fields of the table's line: the begin marker, the keys, the end
// marker. Empty for a table without a line.
std::vector<Text> expectedFields(const TableSpec& table) {
  std::vector<Text> fields;
  if (table.line == nullptr) return fields;
  for (const LineField& row : table.line->fields) fields.emplace_back(row.key);
  return fields;
}

// Output that goes nowhere: the encode step writes its record into it.
struct Discard final : OutputFile {
  void append(const void*, size_t) override {}
  void writeAt(uint64_t, const void*, size_t) override {}
  void commit() override {}
};

// The code page the encode step converts through: notes each text in which a
// character became "#".
class Watching final : public CodePage {
 public:
  explicit Watching(const CodePage& codePage) : CodePage(codePage.name()), codePage_(codePage) {}

  bool toUnicode(std::string_view bytes, Text& out) const override { return codePage_.toUnicode(bytes, out); }
  void fromUnicode(TextView text, std::string& out) const override {
    codePage_.fromUnicode(text, out);
    size_t marks = 0;
    for (const char16_t c : text) marks += c == u'#' ? 1 : 0;
    size_t made = 0;
    for (const char c : out) made += c == '#' ? 1 : 0;
    if (made > marks) lost_.push_back({Text(text), text.data()});
  }

  // The characters of `text` that the code page lacks, each once, quoted;
  // control characters as U+XXXX.
  std::string lacking(TextView text) const {
    Text missing;
    std::string one;
    for (size_t i = 0; i < text.size(); ++i) {
      size_t n = 1;
      if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) n = 2;
      const TextView c = text.substr(i, n);
      i += n - 1;
      if (c == u"#") continue;
      codePage_.fromUnicode(c, one);
      if (one == "#" && missing.find(c) == Text::npos) missing += c;
    }
    std::string out;
    for (size_t i = 0; i < missing.size(); ++i) {
      const char16_t c = missing[i];
      if (!out.empty()) out += ", ";
      if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out += code;
      } else {
        const size_t n = c >= 0xD800 && c < 0xDC00 && i + 1 < missing.size() ? 2 : 1;
        out += inQuotes(TextView(missing).substr(i, n));
        i += n - 1;
      }
    }
    return out;
  }

  // A text and where it was (inside the line, when the step took it from there).
  struct Lost {
    Text text;
    const char16_t* at;
  };
  mutable std::vector<Lost> lost_;

 private:
  const CodePage& codePage_;
};

// Integers beyond 32 bits, which the encode step would store wrapped.
class Wraps final : public IntegerWrapWatch {
 public:
  Wraps() : before_(watchIntegerWraps(this)) {}
  ~Wraps() override { watchIntegerWraps(before_); }
  Wraps(const Wraps&) = delete;
  Wraps& operator=(const Wraps&) = delete;

  void wrapped(TextView text) override { found.push_back({Text(text), text.data()}); }
  std::vector<Watching::Lost> found;

 private:
  IntegerWrapWatch* before_;
};

// Per-record messages of the encode step become findings of the line.
class Collecting final : public ConversionReporter {
 public:
  void SetProgress(int) override {}
  void SetStatusText(TextView) override {}
  void ShowMessage(TextView text) override { messages.push_back(toUtf8(text)); }
  std::vector<std::string> messages;
};

// Whether a line that the line filter skips has the shape of a record: a tab or
// a key=value inside it.
bool looksLikeRecord(TextView line) {
  return !line.starts_with(u"//") && (line.find(u'\t') != TextView::npos || line.find(u'=') != TextView::npos);
}

}  // namespace

LintResult lintTable(const TableSpec& table, Folder& folder, const CodePage& codePage,
                     const std::function<void(const LintFinding&)>& report) {
  LintResult result;
  CUnicodeTextFile txt;
  if (!txt.Open(folder, table.txtName())) return result;
  result.opened = true;
  auto find = [&](uint64_t line, int field, std::string text) {
    ++result.findings;
    report(LintFinding{line, field, std::move(text)});
  };
  if (txt.isUtf8WithoutMark()) find(0, 0, toUtf8(kUtf8WithoutMark));

  const std::vector<Text> expected = expectedFields(table);
  const Text beginMarker = expected.empty() ? Text() : expected.front() + u"\t";

  Watching watching(codePage);
  Collecting collecting;
  RunContext context{collecting, watching};
  const std::unique_ptr<TableSteps> steps = table.makeSteps(context);
  Wraps wraps;
  BufferedOutput discard(std::make_unique<Discard>());
  DatWriter out(discard, watching);

  Text record;
  TextRecords records(txt, table.layout);
  for (;;) {
    bool joinedARecord = false;
    const uint64_t first = records.linesRead() + 1;
    try {
      const bool more = records.next(record, [&](TextView next, uint64_t number) {
        if (!beginMarker.empty() && next.starts_with(beginMarker)) {
          joinedARecord = true;
          find(first, 0,
               "the record has no " + toUtf8(table.layout.joinUntil) + ", so line " + std::to_string(number) +
                   ", a record of its own, is joined to it");
        }
      });
      if (!more) break;
    } catch (const LineError& e) {
      // Nothing after a line too long to read is looked at.
      find(records.place(), 0, e.what());
      break;
    }
    const uint64_t lineNumber = records.place();
    if (!passesLineFilter(record)) {
      if (looksLikeRecord(record)) {
        find(lineNumber, 0, "the line is shorter than 10 characters and is skipped, although it looks like a record");
      }
      continue;
    }
    ++result.records;

    // Keys by position: the first one that differs tells of a field left out or
    // added; those after it follow from it, as do those of a record joined in.
    TokenCursor fields(record, kTabDelims);
    int k = joinedARecord ? static_cast<int>(expected.size()) + 1 : 1;
    for (TextView field = fields.next(); !fields.ended() && k <= static_cast<int>(expected.size());
         field = fields.next(), ++k) {
      const Text& want = expected[static_cast<size_t>(k - 1)];
      const TextView key = keyOf(field);
      if (key == want) continue;
      const bool marker = k == 1 || k == static_cast<int>(expected.size());
      find(lineNumber, k,
           inQuotes(key) + " where the table has " + (marker ? (k == 1 ? "its begin marker " : "its end marker ") : "the key ") +
               inQuotes(want) + " (fields are found by position: a field left out or added shifts those after it)");
      break;
    }

    collecting.messages.clear();
    watching.lost_.clear();
    wraps.found.clear();
    try {
      steps->encode(record, out);
    } catch (const LineError& e) {
      const int field = e.field() != 0 ? e.field() : tabFieldAt(record, e.at());
      find(lineNumber, field, e.what());
    }
    for (std::string& message : collecting.messages) find(lineNumber, 0, std::move(message));
    for (const Watching::Lost& wrapped : std::vector<Watching::Lost>(std::move(wraps.found))) {
      watchIntegerWraps(nullptr);  // reading the figure again is no finding
      const int32_t stored = parseInteger(wrapped.text);
      watchIntegerWraps(&wraps);
      find(lineNumber, tabFieldAt(record, wrapped.at),
           inQuotes(wrapped.text) + " does not fit in 32 bits and would be stored as " + std::to_string(stored));
    }
    for (const Watching::Lost& lost : watching.lost_) {
      find(lineNumber, tabFieldAt(record, lost.at),
           watching.lacking(lost.text) + " not in the code page " + codePage.name() + ", stored as \"#\"");
    }
  }
  return result;
}

}  // namespace datcodec
