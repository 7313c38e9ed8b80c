#include <gtest/gtest.h>

#include "core/LineLayout.h"
#include "core/Tokens.h"

namespace datcodec {
namespace {

std::vector<std::string> takeAll(TextView text, Delims d, int calls) {
  TokenCursor c(text, d);
  std::vector<std::string> out;
  for (int i = 0; i < calls; ++i) out.push_back(toUtf8(c.next()));
  return out;
}

TEST(NextToken, CollapsesDelimitersAndReportsTheEnd) {
  TokenCursor c(u"a\t\tb", Delims("\t"));
  EXPECT_EQ(c.next(), u"a");
  EXPECT_EQ(c.next(), u"b");
  EXPECT_EQ(c.next(), u"");
  EXPECT_TRUE(c.ended());
  EXPECT_THROW(c.next(), LineError);

  EXPECT_EQ(takeAll(u"name=[]", "=[]", 2), (std::vector<std::string>{"name", ""}));
  EXPECT_EQ(takeAll(u"id=12", "=[]", 3), (std::vector<std::string>{"id", "12", ""}));
  EXPECT_EQ(takeAll(u"name=[a]b]", "=[]", 2), (std::vector<std::string>{"name", "a"}));
  EXPECT_EQ(takeAll(u"==[[x", "=[]", 1), (std::vector<std::string>{"x"}));
  EXPECT_EQ(takeAll(u"", "=[]", 1), (std::vector<std::string>{""}));
}

TEST(TabFields, TakesFieldsByPositionAndNamesTheMissingOne) {
  const TabFields f(u"server_name_begin\tid=3\tname=[x]\tdesc=[]\tserver_name_end", 6);
  EXPECT_EQ(f[1], u"server_name_begin");
  EXPECT_EQ(f.integer(2, "=[]"), 3);
  EXPECT_EQ(f.value(3, "=[]"), u"x");
  EXPECT_EQ(f[6], u"");

  try {
    const TabFields g(u"a\tb\tc\td", 6);
    FAIL() << "four tab fields are one too few for six";
  } catch (const LineError& e) {
    EXPECT_EQ(e.field(), 5);
    EXPECT_STREQ(e.what(), "tab field 5 is missing (the line has 4 tab fields, 5 are needed)");
  }
}

TEST(TabFields, AValueNeedsAKeyOrSomethingOutsideTheDelimiters) {
  const TabFields f(u"begin\t=[]\tkey\tk=v", 4);
  try {
    (void)f.value(2, "=[]");
    FAIL();
  } catch (const LineError& e) {
    EXPECT_EQ(e.field(), 2);
    EXPECT_STREQ(e.what(), "tab field 2 has too few values");
  }
  EXPECT_EQ(f.value(3, "=[]"), u"");
  EXPECT_EQ(f.value(4, "=[]"), u"v");
}

// The tab fields are found eight units a step: they must be the tokens the
// tokeniser gives under the tab alone, at every place a tab can stand in a
// block of eight and in lines that end early.
TEST(TabFields, AgreeWithTheTokeniserUnderTheTab) {
  std::vector<Text> lines = {u"", u"\t", u"\t\t\t", u"a", u"\ta", u"a\t", u"a\t\tb", u"\t\ta\t\t\tb\t",
                             u"abcdefgh\tijklmnop\tq", u"abcdefg\thijklmnopqrstuvw\t\t\t\t\t\t\t\tx",
                             u"\u0909\t\u0900\t\u0009\u0A09\t\t\u0809x\ty\tz", u"a\tb\tc\td\te\tf\tg\th\ti"};
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t tab = 0; tab < length; ++tab) {
      Text line(length, u'x');
      line[tab] = u'\t';
      lines.push_back(line);
      line[length - 1 - (tab / 2)] = u'\t';
      lines.push_back(line);
    }
  }
  for (const Text& line : lines) {
    for (int count = 1; count <= 8; ++count) {
      TokenCursor cursor(line, kTabDelims);
      std::vector<Text> expected;
      bool missing = false;
      for (int k = 1; k <= count; ++k) {
        if (cursor.ended()) {
          missing = true;
          break;
        }
        expected.emplace_back(cursor.next());
      }
      if (missing) {
        try {
          const TabFields fields(line, count);
          ADD_FAILURE() << toUtf8(line) << " " << count;
        } catch (const LineError& e) {
          EXPECT_EQ(e.field(), static_cast<int>(expected.size())) << toUtf8(line) << " " << count;  // after the end token
        }
        continue;
      }
      const TabFields fields(line, count);
      for (int k = 1; k <= count; ++k) EXPECT_EQ(fields[k], expected[static_cast<size_t>(k - 1)]) << toUtf8(line);
    }
  }
}

// Token ends are found eight units a step: the tokens must be those of the
// plain rule (skip delimiters, take up to the next one), wherever in a block of
// eight a delimiter stands and whichever delimiter of the set it is.
TEST(NextToken, AgreesWithThePlainRuleAtEveryPlace) {
  auto plain = [](TextView text, const std::u16string& set) {
    std::vector<Text> tokens;
    size_t p = 0;
    for (;;) {
      while (p < text.size() && set.find(text[p]) != Text::npos) ++p;
      if (p >= text.size()) return tokens;
      size_t end = p;
      while (end < text.size() && set.find(text[end]) == Text::npos) ++end;
      tokens.emplace_back(text.substr(p, end - p));
      p = end + 1;
    }
  };
  // Sets of up to four characters and of more are searched in different ways.
  const std::pair<Delims, std::u16string> sets[] = {
      {kStringDelims, u"=[]{};"}, {kValueDelims, u"=[]"}, {kTabDelims, u"\t"}};
  for (const auto& [delims, set] : sets) {
    std::vector<Text> texts = {u"icon={[a];[b]}", u"mesh={[" + Text(40, u'm') + u"];[" + Text(9, u'n') + u"]}"};
    for (size_t length = 1; length <= 26; ++length) {
      for (size_t at = 0; at < length; ++at) {
        for (const char16_t d : set) {
          Text text(length, u'x');
          text[at] = d;
          texts.push_back(text);
          text[length - 1 - at / 3] = set[at % set.size()];
          texts.push_back(text);
        }
        // Units that share a byte with a delimiter, and characters beyond ASCII.
        Text text(length, static_cast<char16_t>(set[0] << 8 | set[0]));
        text[at] = set.back();
        texts.push_back(text);
      }
    }
    for (const Text& text : texts) {
      TokenCursor cursor(text, delims);
      std::vector<Text> tokens;
      for (TextView token = cursor.next(); !cursor.ended(); token = cursor.next()) tokens.emplace_back(token);
      EXPECT_EQ(tokens, plain(text, set)) << toUtf8(text);
    }
  }
}

TEST(Text, FindUnitAgreesWithAPlainSearch) {
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      Text text(length, u'a');
      if (at < length) text[at] = u'\t';
      if (at + 3 < length) text[at + 3] = u'\t';
      text.push_back(u'\t');  // beyond the range searched
      const char16_t* found = findUnit(text.data(), text.data() + length, u'\t');
      EXPECT_EQ(static_cast<size_t>(found - text.data()), at) << length;
      // The other half of the unit must not match: U+0900 holds the byte 0x09.
      text.assign(length, u'\u0909');
      EXPECT_EQ(findUnit(text.data(), text.data() + length, u'\t'), text.data() + length);
    }
  }
}

// " = " becomes "=" left to right; the fast form copies runs between the
// equals signs, and must agree with the unit-by-unit rule.
TEST(Text, CollapsesSpacedEqualsAsTheUnitByUnitRuleDoes) {
  auto unitByUnit = [](TextView line) {
    Text out;
    for (size_t i = 0; i < line.size();) {
      if (line.compare(i, 3, u" = ") == 0) {
        out += u'=';
        i += 3;
      } else {
        out += line[i++];
      }
    }
    return out;
  };
  const Text cases[] = {u"", u"=", u" =", u"= ", u" = ", u" = = ", u"  =  ", u" =  = ", u"a = b", u"a=b", u" = = = =",
                        u"skill_id = 5\tlevel = 2\ticon = [x = y]", u"a  = b", u"=== = ===", u"x =", u" = x"};
  Text out;
  for (const Text& line : cases) {
    collapseSpacedEquals(line, out);
    EXPECT_EQ(out, unitByUnit(line)) << toUtf8(line);
  }
  // Every line of up to eight units made of blanks, "=" and "a".
  for (int length = 0; length <= 8; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 3;
    for (int n = 0; n < combinations; ++n) {
      Text line;
      for (int i = 0, m = n; i < length; ++i, m /= 3) line += u" =a"[m % 3];
      collapseSpacedEquals(line, out);
      EXPECT_EQ(out, unitByUnit(line)) << toUtf8(line);
    }
  }
}

}  // namespace
}  // namespace datcodec
