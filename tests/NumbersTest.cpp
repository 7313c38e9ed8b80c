#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <random>
#include <string>

#include "core/LineFormat.h"
#include "core/Numbers.h"

namespace datcodec {
namespace {

std::string fixed(double v, int precision) {
  Text t;
  appendFixed(t, v, precision);
  return toUtf8(t);
}

TEST(Numbers, FixedRoundsExactTiesAwayFromZero) {
  struct Case {
    double value;
    int precision;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, 0, "3"},          {-2.5, 0, "-3"},       {0.5, 0, "1"},          {3.5, 0, "4"},
      {0.125, 2, "0.13"},     {-0.125, 2, "-0.13"},  {0.375, 2, "0.38"},     {1.0000005, 6, "1.000001"},
      {2.4999, 0, "2"},       {0.3333f, 2, "0.33"},  {55.25f, 0, "55"},      {1.08f, 6, "1.080000"},
      {0.0, 2, "0.00"},       {1e30, 0, "1000000000000000019884624838656"},
      // Not ties in binary, so ordinary rounding applies: 0.115 is below the half way point.
      {0.115, 2, "0.12"},     {2.675, 2, "2.67"},
      // A float whose exact value is a tie at six decimals: 2^-7 = 0.0078125.
      {0.0078125, 6, "0.007813"},
      // Ties where a double's step is larger than a hundredth, and carries.
      {999999999999999.875, 2, "999999999999999.88"}, {-999999999999999.875, 2, "-999999999999999.88"},
      {2251799813685248.5, 0, "2251799813685249"},    {9.5, 0, "10"},   {-99.5, 0, "-100"},
      {0.995, 2, "0.99"},     {9.875, 2, "9.88"},    {99.996, 2, "100.00"}, {-0.5, 0, "-1"},
      {17592186044415.9921875, 6, "17592186044415.992188"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.precision), c.expected) << c.value << " %." << c.precision;
}

// %.0f and %.2f of usual values take a short way: it must print what the
// exact way prints, at ties, next to them, at signs and zeros, and up to where
// the short way stops.
TEST(Numbers, ShortFixedAgreesWithTheExactWay) {
  std::vector<double> values = {0.0,   -0.0,  0.5,   -0.5,  1.5,   2.5,    0.125,  -0.125, 0.375,  0.005,
                                0.015, 0.115, 2.675, 1.005, 0.045, -0.001, -0.004, 0.994999, 0.995, 99.995,
                                1e-300, -1e-300, 4.9406564584124654e-324, 1e14 + 0.5, 999999999999999.9,
                                999999999999999.5, 1e15, -1e15, 1e15 - 0.125, 123456789.125, 3.4028234663852886e38};
  for (const float f : {0.1f, 0.3333f, 55.25f, 1.08f, 2.675f, 0.015f, 16777216.0f, 1.0e-7f}) values.push_back(f);
  for (int64_t n = -2000; n <= 2000; ++n) {
    values.push_back(static_cast<double>(n) / 8);     // ties at both precisions
    values.push_back(static_cast<double>(n) / 200);   // near ties at two decimals
    values.push_back(std::nextafter(static_cast<double>(n) / 8, 0.0));
    values.push_back(std::nextafter(static_cast<double>(n) / 8, n < 0 ? -1e9 : 1e9));
  }
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    const double scale = std::pow(10.0, static_cast<double>(random() % 18) - 3);
    values.push_back((static_cast<double>(random() % 2000001) - 1000000) / 1000000 * scale);
  }
  for (const double v : values) {
    for (const int precision : {0, 2}) {
      Text shortWay;
      Text exactWay;
      appendFixed(shortWay, v, precision);
      appendFixedExact(exactWay, v, precision);
      EXPECT_EQ(toUtf8(shortWay), toUtf8(exactWay)) << std::hexfloat << v << " %." << precision;
    }
  }
}

TEST(Numbers, FixedPrintsSpecialValuesAsPrintfDoes) {
  EXPECT_EQ(fixed(INFINITY, 2), "inf");
  EXPECT_EQ(fixed(-INFINITY, 0), "-inf");
  EXPECT_EQ(fixed(std::nan(""), 2), "nan");
  EXPECT_EQ(fixed(3.4028234663852886e38, 2), "340282346638528859811704183484516925440.00");
}

TEST(Numbers, IntegerRule) {
  struct Case {
    const char16_t* text;
    int32_t expected;
  };
  const Case cases[] = {
      {u"12abc", 12},        {u"  -7", -7},           {u"abc", 0},      {u"", 0},
      {u"+15", 15},          {u"\t\r\n 3", 3},        {u"- 3", 0},      {u"2147483647", 2147483647},
      {u"2147483648", -2147483647 - 1},               {u"4294967297", 1}, {u"-2147483648", -2147483647 - 1},
      {u"1 2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.expected) << toUtf8(c.text);
}

TEST(Numbers, RealRule) {
  struct Case {
    const char16_t* text;
    double expected;
  };
  const Case cases[] = {
      {u"1.5", 1.5},   {u"  -0.25x", -0.25}, {u"abc", 0.0},  {u"", 0.0},      {u"+2e3", 2000.0},
      {u"1e", 1.0},    {u".5", 0.5},         {u"5.", 5.0},   {u"1.5.3", 1.5}, {u"7;8", 7.0},
      {u"0x10", 0.0},  {u"1e-2", 0.01},      {u"-", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseReal(c.text), c.expected) << toUtf8(c.text);
  // Beyond the range of a double, infinity or zero; subnormals read as themselves,
  // the smallest from anything above half of it.
  const Case edges[] = {
      {u"1e999", INFINITY},
      {u"1e309", INFINITY},
      {u"1.7976931348623159e308", INFINITY},
      {u"1.7976931348623158e308", 1.7976931348623157e308},
      {u"1000000000000000000000e290", INFINITY},
      {u"1e999999999999999999999", INFINITY},
      {u"-1e400", -INFINITY},
      {u"1e-999", 0.0},
      {u"1e-400", 0.0},
      {u"0.00000000000000000000000001e-300", 0.0},
      {u"1e-999999999999999999999", 0.0},
      {u"2.4703282292062327e-324", 0.0},
      {u"2.4703282292062328e-324", 4.9406564584124654e-324},
      {u"1e-320", 9.9998886718268301e-321},
      {u"2.2250738585072011e-308", 2.2250738585072009e-308},
      {u"0e99999", 0.0},
  };
  for (const Case& c : edges) EXPECT_EQ(parseReal(c.text), c.expected) << toUtf8(c.text);
  EXPECT_TRUE(std::signbit(parseReal(u"-1e-400")));
  // A numeral is read to its end however many digits it has.
  const std::u16string zeros(200, u'0');
  EXPECT_DOUBLE_EQ(parseReal(u"  -" + zeros + u"3.25"), -3.25);
  EXPECT_DOUBLE_EQ(parseReal(u"0." + zeros + u"1"), 1e-201);
  EXPECT_DOUBLE_EQ(parseReal(u"1" + zeros + u"x"), 1e200);
  // A sign with no number after it reads nothing, which is plus zero; a float32
  // field written from it must hold four zero bytes, not the bits of -0.0.
  for (const char16_t* text : {u"-", u"-abc", u" - 5", u"-.", u"-e3"}) {
    EXPECT_FALSE(std::signbit(parseReal(text))) << toUtf8(text);
  }
  EXPECT_TRUE(std::signbit(parseReal(u"-0")));
  EXPECT_TRUE(std::signbit(parseReal(u"-0.00")));
  // However many characters the number has.
  EXPECT_EQ(parseReal(std::u16string(200, u'0') + u"5;1"), 5.0);
  EXPECT_EQ(parseReal(u"1" + std::u16string(200, u'0')), 1e200);
  EXPECT_EQ(parseReal(u"0." + std::u16string(200, u'0') + u"1"), 1e-201);
}

// appendInt writes its digits itself: it must agree with to_chars everywhere,
// the ends of the range and every change in the number of digits included.
TEST(Numbers, IntegersAgreeWithToChars) {
  std::vector<int32_t> values = {0, 1, -1, 9, -9, 10, -10, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
  for (int64_t p = 10; p <= 1000000000; p *= 10) {
    for (int64_t v : {p - 1, p, p + 1, -p + 1, -p, -p - 1}) values.push_back(static_cast<int32_t>(v));
  }
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<int32_t>(random()));
  for (const int32_t v : values) {
    char expected[16];
    const auto end = std::to_chars(expected, expected + sizeof expected, v).ptr;
    Text out = u"x";
    appendInt(out, v);
    EXPECT_EQ(toUtf8(out), "x" + std::string(expected, end));
  }
}

// Short plain decimals are read without the full numeral reader: they must
// give the very double strtod gives, ties and the limit of 15 digits included.
TEST(Numbers, ShortDecimalsReadAsTheFullReaderReadsThem) {
  std::vector<std::string> numerals = {
      "0", "-0", "0.0", "00012.500", "5.", ".5", "-.5", "0.1", "0.2", "0.3", "2.675", "0.115", "1.005",
      "123456789012345", "12345678901234.5", "1234567890123456", "9007199254740993", "999999999999999",
      "0.000000000000001", ".000000000000001", "0.0000000000000001", "3.4028234663852886", "1.17549435",
      "0.1e1", "1.5E2", "1.5e", "1.5.2", "1.25;3", "-7.75x", "4503599627370497.5", "+3.14159265358979",
  };
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string n = std::to_string(random() % 1000000000000000ull);
    n.resize(1 + random() % n.size());
    n.insert(random() % (n.size() + 1), ".");
    if (random() % 2 != 0) n.insert(0, "-");
    numerals.push_back(n);
  }
  for (const std::string& n : numerals) {
    double expected = std::strtod(n.c_str(), nullptr);
    const Text text = widen(n);
    const double got = parseReal(text);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << n << " read as " << got << ", not " << expected;
  }
}

TEST(LineFormat, ConversionsAndTypeChecks) {
  Text out;
  formatLine(out, u"a=%d\tb=[%s]\tc=%08X\td=%.2f\te=%.0f\tf=%f\t%%\r\n",
             {int32_t{-3}, u"x y", uint32_t{255}, 0.125, 2.5, 1.08f});
  EXPECT_EQ(toUtf8(out), "a=-3\tb=[x y]\tc=000000FF\td=0.13\te=3\tf=1.080000\t%\r\n");
  Text bad;
  EXPECT_THROW(formatLine(bad, u"%d", {u"text"}), std::logic_error);
  EXPECT_THROW(formatLine(bad, u"%d %d", {int32_t{1}}), std::logic_error);
  EXPECT_THROW(formatLine(bad, u"%d", {int32_t{1}, int32_t{2}}), std::logic_error);
  EXPECT_THROW(formatLine(bad, u"%q", {int32_t{1}}), std::logic_error);
}

// Formats are taken apart once and remembered by their text: formats of the
// same length, and one built anew in the same place with other text, are
// never mistaken for each other.
TEST(LineFormat, RemembersFormatsByTheirText) {
  Text format = u"a=%d\tb=%s";
  Text out;
  formatLine(out, format, {int32_t{1}, u"x"});
  format = u"a=%s\tb=%d";
  formatLine(out, format, {u"y", int32_t{2}});
  std::string expected = "a=1\tb=xa=y\tb=2";
  for (int i = 0; i < 12; ++i) {
    formatLine(out, Text(u"%d;") + Text(static_cast<size_t>(i), u'-'), {int32_t{i}});
    expected += std::to_string(i) + ";" + std::string(static_cast<size_t>(i), '-');
  }
  formatLine(out, u"a=%d\tb=%s", {int32_t{3}, u"z"});
  formatLine(out, u"%%%d%%", {int32_t{4}});
  EXPECT_EQ(toUtf8(out), expected + "a=3\tb=z%4%");
  EXPECT_THROW(formatLine(out, u"%d", {u"text"}), std::logic_error);
}

}  // namespace
}  // namespace datcodec
