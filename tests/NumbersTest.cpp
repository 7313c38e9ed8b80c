#include <gtest/gtest.h>

#include <cmath>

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
  };
  for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.precision), c.expected) << c.value << " %." << c.precision;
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

TEST(LineFormat, ConversionsAndTypeChecks) {
  Text out;
  formatLine(out, u"a=%d\tb=[%s]\tc=%08X\td=%.2f\te=%.0f\tf=%f\t%%\r\n",
             {int32_t{-3}, u"x y", uint32_t{255}, 0.125, 2.5, 1.08f});
  EXPECT_EQ(toUtf8(out), "a=-3\tb=[x y]\tc=000000FF\td=0.13\te=3\tf=1.080000\t%\r\n");
  Text bad;
  EXPECT_THROW(formatLine(bad, u"%d", {u"text"}), std::logic_error);
  EXPECT_THROW(formatLine(bad, u"%d %d", {int32_t{1}}), std::logic_error);
  EXPECT_THROW(formatLine(bad, u"%d", {int32_t{1}, int32_t{2}}), std::logic_error);
}

}  // namespace
}  // namespace datcodec
