#include "core/UnicodeTextFile.h"

#include <functional>

#include "TestSupport.h"

namespace datcodec::test {
namespace {

class TextFile : public TableTest {
 protected:
  std::vector<std::string> readLines(const Bytes& content) {
    writeFile(path("t.txt"), content);
    CUnicodeTextFile f;
    EXPECT_TRUE(f.Open(folder_, "t.txt"));
    std::vector<std::string> lines;
    Text line;
    while (f.GetPosition() < f.GetLength()) {
      if (f.ReadString(line)) lines.push_back(toUtf8(line));
    }
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.empty());
    return lines;
  }
};

TEST_F(TextFile, ReadsUtf16LeWithItsMark) {
  EXPECT_EQ(readLines(utf16File(u"one\r\ntwo\nthree")), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(readLines(utf16File(u"")), std::vector<std::string>{});
  EXPECT_EQ(readLines(utf16File(u"a\r\r\n")), (std::vector<std::string>{"a\r"}));
  EXPECT_EQ(readLines(utf16File(u"a\rb\r\n\r\nc")), (std::vector<std::string>{"a\rb", "", "c"}));
  const std::u16string line128(128, u'x');
  EXPECT_EQ(readLines(utf16File(line128 + u"\r\n")), (std::vector<std::string>{std::string(128, 'x')}));
  const std::u16string longLine(300000, u'y');
  EXPECT_EQ(readLines(utf16File(longLine + u"\r\nz")), (std::vector<std::string>{std::string(300000, 'y'), "z"}));
}

// UTF-16 line ends are found a whole unit at a time, eight units a step: units
// with 0x0A in either byte, a stray last byte and lines across buffer ends must
// split as the plain unit-by-unit rule does, in both byte orders.
TEST_F(TextFile, Utf16LinesSplitAsThePlainRuleDoes) {
  const std::u16string texts[] = {
      u"\u0A00\u0D0A\u0A0A\n\u000A\u0A0D\r\n" + std::u16string(19, u'\u0A0A') + u"\nend",
      std::u16string(40, u'\n'),
      u"abcdefghijklmno\r\npqrstuvwxyzABCDEFGHIJ\nK",
      u"x\r\r\n\u0A00\n",
      // Lines many times the buffer's size, which are measured before they are held.
      std::u16string(100, u'\u0A0A') + u"\r\n" + std::u16string(70, u'\u0D0A') + u"\n" + std::u16string(90, u'\u0A00'),
  };
  for (const bool little : {true, false}) {
    for (const std::u16string& text : texts) {
      for (const bool stray : {false, true}) {
        Bytes bytes = little ? Bytes{0xFF, 0xFE} : Bytes{0xFE, 0xFF};
        for (const char16_t u : text) {
          const unsigned char low = static_cast<unsigned char>(u), high = static_cast<unsigned char>(u >> 8);
          bytes.push_back(little ? low : high);
          bytes.push_back(little ? high : low);
        }
        if (stray) bytes.push_back(0x0A);
        // The plain rule: split at each LF unit, one CR off each line's end.
        std::vector<std::u16string> expected(1);
        for (const char16_t u : text) {
          if (u == u'\n') expected.emplace_back();
          else expected.back() += u;
        }
        if (stray) expected.back() += u'\x0A';
        if (expected.back().empty()) expected.pop_back();
        for (std::u16string& line : expected) {
          if (!line.empty() && line.back() == u'\r') line.pop_back();
        }
        writeFile(path("t.txt"), bytes);
        for (const size_t bufferSize : {size_t{16}, size_t{17}, size_t{38}, size_t{1} << 16}) {
          SCOPED_TRACE(testing::Message() << (little ? "LE" : "BE") << " buffer " << bufferSize << " stray " << stray
                                          << " " << toUtf8(text));
          CUnicodeTextFile f(bufferSize);
          ASSERT_TRUE(f.Open(folder_, "t.txt"));
          std::vector<std::u16string> lines;
          Text line;
          while (f.ReadString(line)) lines.push_back(line);
          EXPECT_EQ(lines, expected);
        }
      }
    }
  }
}

TEST_F(TextFile, ReadsEightBitTextByteForCharacter) {
  EXPECT_EQ(readLines(Bytes{'a', 0xE9, 0x80, '\r', '\n', 'b', 0x1A, 'c'}),
            (std::vector<std::string>{"a\u00E9\u0080", "b\x1A" "c"}));
  EXPECT_EQ(readLines(Bytes{'a', '\r', '\r', '\n'}), (std::vector<std::string>{"a"}));
  EXPECT_EQ(readLines(Bytes{'a', 0xFF}), (std::vector<std::string>{"a\u00FF"}));
}

TEST_F(TextFile, ReadsUtf8AndUtf16BeByTheirMarks) {
  EXPECT_EQ(readLines(Bytes{0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, '\r', '\n', 'b'}),
            (std::vector<std::string>{"a\u00E9", "b"}));
  EXPECT_EQ(readLines(Bytes{0xFE, 0xFF, 0x00, 'a', 0x04, 0x16, 0x00, '\n', 0x00, 'b'}),
            (std::vector<std::string>{"a\u0416", "b"}));
}

// Text saved as UTF-8 without a mark reads as 8-bit text; the file tells it.
TEST_F(TextFile, TellsUtf8WithoutAMark) {
  auto joined = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* name;
    Bytes content;
    bool utf8;
  };
  const Case cases[] = {
      {"two-byte character", {'c', 'a', 'f', 0xC3, 0xA9}, true},
      {"four-byte character", {0xF0, 0x9F, 0x99, 0x82, '\n'}, true},
      {"ASCII only", {'c', 'a', 'f', 'e'}, false},
      {"8-bit text", {'c', 'a', 'f', 0xE9, '\n'}, false},
      {"cut off at the end", {'a', 0xE2, 0x82}, false},
      {"overlong form", {0xC0, 0xAF}, false},
      {"surrogate", {0xED, 0xA0, 0x80}, false},
      {"with a UTF-8 mark", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, false},
      {"UTF-16 with its mark", utf16File(u"\u00E9"), false},
      // Long runs of ASCII, which are passed over many bytes at a time.
      {"character between long ASCII runs", joined({Bytes(40, 'a'), {0xC3, 0xA9}, Bytes(40, 'b')}), true},
      {"8-bit byte after a long ASCII run", joined({Bytes(37, 'a'), {0xE9}, Bytes(40, 'b')}), false},
      {"continuation missing after a long run", joined({{0xC3}, Bytes(40, 'a')}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path("t.txt"), c.content);
    CUnicodeTextFile f;
    ASSERT_TRUE(f.Open(folder_, "t.txt"));
    EXPECT_EQ(f.isUtf8WithoutMark(), c.utf8);
  }
}

// The check reads the file through the reader's buffer when no line has been
// read yet, in chunks whose ends a character can straddle; the lines read before
// and after it are the same.
TEST_F(TextFile, TellingUtf8WithoutAMarkLeavesTheLinesAsTheyRead) {
  Bytes content{'x', '\n'};
  content.insert(content.end(), 61, 'a');
  const Bytes tail{0xC3, 0xA9, '\n', 'l', 'a', 's', 't'};
  content.insert(content.end(), tail.begin(), tail.end());
  const std::vector<std::string> expected{"x", std::string(61, 'a') + "\u00C3\u00A9", "last"};
  writeFile(path("t.txt"), content);
  for (const size_t buffer : {size_t{16}, size_t{64}, CUnicodeTextFile::kBufferSize}) {
    for (const bool readFirst : {false, true}) {
      SCOPED_TRACE("buffer " + std::to_string(buffer) + (readFirst ? ", one line read first" : ""));
      CUnicodeTextFile f(buffer);
      ASSERT_TRUE(f.Open(folder_, "t.txt"));
      std::vector<std::string> lines;
      Text line;
      if (readFirst && f.ReadString(line)) lines.push_back(toUtf8(line));
      EXPECT_TRUE(f.isUtf8WithoutMark());
      while (f.GetPosition() < f.GetLength()) {
        if (f.ReadString(line)) lines.push_back(toUtf8(line));
      }
      EXPECT_EQ(lines, expected);
    }
  }
}

TEST_F(TextFile, WritesOneMarkBeforeTheFirstTextAndNothingForNoText) {
  {
    UnicodeTextWriter f;
    ASSERT_TRUE(f.create(folder_, "w.txt"));
    f.writeString(u"a\r\n");
    f.writeString(u"\u0416\r\n");
    f.commit();
  }
  EXPECT_EQ(readFile(path("w.txt")), (Bytes{0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0x16, 0x04, '\r', 0, '\n', 0}));
  {
    UnicodeTextWriter f;
    ASSERT_TRUE(f.create(folder_, "e.txt"));
    f.commit();
  }
  EXPECT_EQ(readFile(path("e.txt")), Bytes{});
}

TEST_F(TextFile, AnUncommittedFileLeavesTheTargetAsItWas) {
  writeFile(path("keep.txt"), std::string("old"));
  {
    UnicodeTextWriter f;
    ASSERT_TRUE(f.create(folder_, "keep.txt"));
    f.writeString(u"new\r\n");
  }
  EXPECT_EQ(readFile(path("keep.txt")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(fileCount(), 1u);
}

// A line up to the longest line is read; one longer ends the reading, in each
// encoding, whether it fits the first buffer or would make it grow.
TEST_F(TextFile, ALineLongerThanTheLongestLineIsRefused) {
  struct Case {
    const char* name;
    std::function<Bytes(const std::string&)> file;
  };
  const Case cases[] = {
      {"UTF-16", [](const std::string& s) { return utf16File(widen(s)); }},
      {"8-bit", [](const std::string& s) { return Bytes(s.begin(), s.end()); }},
      {"UTF-8", [](const std::string& s) {
         Bytes b{0xEF, 0xBB, 0xBF};
         b.insert(b.end(), s.begin(), s.end());
         return b;
       }},
  };
  for (const Case& c : cases) {
    for (const size_t longest : {size_t{10}, size_t{100000}}) {
      SCOPED_TRACE(std::string(c.name) + ", longest " + std::to_string(longest));
      writeFile(path("t.txt"), c.file("ab\r\n" + std::string(longest, 'x') + "\r\n" + std::string(longest + 1, 'y') + "\r\nz"));
      CUnicodeTextFile f(64);
      f.setLongestLine(longest);
      ASSERT_TRUE(f.Open(folder_, "t.txt"));
      Text line;
      ASSERT_TRUE(f.ReadString(line));
      ASSERT_TRUE(f.ReadString(line));
      EXPECT_EQ(line.size(), longest);
      EXPECT_THROW(f.ReadString(line), LineError);
    }
  }
}

}  // namespace
}  // namespace datcodec::test
