/*
 * Holds the program's own number formatting and parsing to the C library's: snprintf for printing,
 * strtol and strtod for parsing. Each test joins picked edge values with many pseudorandom ones
 * from a fixed seed and takes the library's answer as the expected one. Floats are compared by
 * their text and parsed doubles by their bits, so negative zero and NaN count too.
 */
#include "persist/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string printed_float(float v) {
  // The longest text, that of -FLT_MAX, has a sign, 39 digits, a point and 6 decimals: 47
  // characters and the closing zero. With less room snprintf would cut it.
  char text[number_text_room];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return text;
}

std::string ours_float(float v) {
  char text[number_text_room];
  // The returned length leaves out the closing zero, like strlen.
  const int length = format_float(v, text);
  EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
  return text;
}

float float_of_bits(std::uint32_t bits) {
  float v;
  // Copying the bytes is the defined way to reinterpret them; reading through a cast pointer would
  // break the aliasing rules.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Same bits, so that -0.0 differs from 0.0 and a NaN equals itself.
void expect_same_double(double ours, double theirs, const std::string& text) {
  std::uint64_t a, b;
  std::memcpy(&a, &ours, sizeof a);
  std::memcpy(&b, &theirs, sizeof b);
  EXPECT_EQ(a, b) << "parsing \"" << text << "\"";
}

}  // namespace

TEST(NumberText, IntegersPrintAsPercentLi) {
  // LONG_MIN has no positive counterpart in a long, so a formatter that simply negates its input
  // would overflow on it.
  std::vector<long> values = {0, 1, -1, 9, 10, -10, 99, 100, -2000, 123456789, INT_MAX, INT_MIN,
                              LONG_MAX, LONG_MIN, LONG_MIN + 1};
  // The number of digits changes at powers of ten, so each is tried with both neighbours, as in
  // 99, 100, 101. With a 64-bit long the bound ends the loop after 10^17, before p *= 10 can
  // overflow.
  for (long p = 1; p > 0 && p < LONG_MAX / 10; p *= 10)
    for (long d : {-1L, 0L, 1L}) {
      values.push_back(p + d);
      values.push_back(-(p + d));
    }
  srand(14);
  // Where rand gives 31 bits, the shifts by 33, 2 and 0 spread three draws over all 64 bits of a
  // long.
  for (int k = 0; k < 100000; ++k)
    values.push_back(static_cast<long>((static_cast<unsigned long>(rand()) << 33) ^
                                       (static_cast<unsigned long>(rand()) << 2) ^ rand()));
  for (long v : values) {
    char ours[number_text_room], theirs[number_text_room];
    std::snprintf(theirs, sizeof theirs, "%li", v);
    EXPECT_EQ(format_long(v, ours), static_cast<int>(std::strlen(theirs)));
    ASSERT_STREQ(ours, theirs) << v;
  }
}

// Rounding to six decimals is where a shortcut would go wrong: halfway
// cases (k/128 ends in 5 at the seventh decimal and rounds to even), values
// just beside them, carries into the integer part, the smallest and
// subnormal floats, the largest, and what is not finite.
TEST(NumberText, FloatsPrintAsPercentF) {
  // 0.0078125 rounds down to 0.007812 and 0.0234375 up to 0.023438, both to the even digit.
  // 0.99999994 carries into 1.000000. The values near 9.22e18 lie on both sides of 2^63, where a
  // signed 64-bit integer part stops fitting.
  std::vector<float> values = {0.0f, -0.0f, 0.75f, 20.0f, -1.0f, 1e14f, 0.5f, 0.0078125f,
                               0.0234375f, 0.9999995f, 0.99999994f, 9.9999995f, 4.9999999e-7f,
                               5e-7f, 5.0000006e-7f, 1e-6f, 1.5e-6f, FLT_MIN, FLT_TRUE_MIN,
                               -FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 9.2233715e18f, 9.223373e18f,
                               1.8446743e19f, 0.00083333335f, 1e-3f, 1.1f, 3.4e38f,
                               INFINITY, -INFINITY, NAN, -NAN};
  for (int k = -2000; k <= 2000; ++k) {
    values.push_back(static_cast<float>(k) / 128.0f);
    // The nearest floats above and below a tie are no longer ties and must round to their own
    // side.
    values.push_back(std::nextafter(static_cast<float>(k) / 128.0f, 1e9f));
    values.push_back(std::nextafter(static_cast<float>(k) / 128.0f, -1e9f));
    values.push_back(static_cast<float>(k) * 0.25f);
    values.push_back(static_cast<float>(k) / 7.0f);
  }
  // Covers every power of two a float can hold, from the smallest subnormal, 2^-149, to 2^127.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.push_back(p);
    values.push_back(-p);
    values.push_back(std::nextafter(p, 0.0f));
    values.push_back(std::nextafter(p, INFINITY));
  }
  srand(2101);
  for (int k = 0; k < 300000; ++k) {
    // The shift binds tighter than the ^, so one draw fills the upper half and the other is mixed
    // in below. Arbitrary bits also give subnormals, infinities and NaNs.
    const std::uint32_t bits = static_cast<std::uint32_t>(rand()) << 16 ^ static_cast<std::uint32_t>(rand());
    values.push_back(float_of_bits(bits));
  }
  // Floats from 1/1024 to 2^63 in small steps of their bits: below 4 each
  // one rounds at the seventh decimal.
  for (std::uint32_t bits = 0x3a800000; bits < 0x5f000000; bits += 613) values.push_back(float_of_bits(bits));
  for (float v : values) ASSERT_EQ(ours_float(v), printed_float(v)) << "bits of the float differ";
}

TEST(NumberText, IntegerTextParsesAsStrtol) {
  // Numbers outside the range of a long are held at LONG_MAX or LONG_MIN, as strtol does. "\xa0"
  // stands apart from "5|" because the hex escape would otherwise swallow the 5.
  const char* const texts[] = {"0|", "42|", "  42|", "\t\n\v\f\r7|", "-1.000000|", "+5|", "abc|",
                               "", "|", "-", "+", "- 5|", "--5|", "007|", "2147483648|",
                               "-2147483649|", "9223372036854775807|", "9223372036854775808|",
                               "-9223372036854775808|", "-9223372036854775809|",
                               "99999999999999999999999999999999999999999999999|",
                               "-99999999999999999999999999999999999999999999999", "12abc",
                               "0x1f|", "\xa0" "5|", "1e5|", " +-3|"};
  for (const char* text : texts) EXPECT_EQ(parse_long(text), std::strtol(text, nullptr, 10)) << text;
  srand(48);
  for (int k = 0; k < 20000; ++k) {
    char text[number_text_room];
    // Taking off half of RAND_MAX makes about half of the numbers negative.
    std::snprintf(text, sizeof text, "%ld|", static_cast<long>(rand()) - RAND_MAX / 2);
    ASSERT_EQ(parse_long(text), std::strtol(text, nullptr, 10)) << text;
  }
}

// What the game writes takes the fast path; anything else (an exponent,
// many digits, hexadecimal, words) must still parse as strtod does.
TEST(NumberText, FloatTextParsesAsStrtod) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so it shows whether
  // the parser rounds as strtod does.
  const char* const texts[] = {
      "0.000000|", "-0.000000|", "-1.000000|", "20.000000|", "0.750000|",
      "100000000376832.000000|", "340282346638528859811704183484516925440.000000|",
      "9007199254740993|", "9007199254740992.5|", "0.1|", "1.|", ".5|", "-.5|", "5|", "+2.5|",
      "  3.25|", "1e5|", "1.5E-3|", "0x1p3|", "0X10|", "inf|", "-infinity|", "nan|",
      "1234567890123456789.5|", "0.0000000000000000000001|", "12.34.56|", "abc|", "", "|", "-|",
      "1..2|", "3.14abc", "0.00000000000000000000000001|",
      "1.500000000000000000000000000000|", "123456789012345678.000000|",
      "1234567890123456789.000000|", "12345678901234567.100000|", "0.000000000000000000100|",
      "0.0000000000000000001000|", "9007199254740993.000000|"};
  for (const char* text : texts) expect_same_double(parse_double(text), std::strtod(text, nullptr), text);
  srand(78);
  for (int k = 0; k < 300000; ++k) {
    const std::uint32_t bits = static_cast<std::uint32_t>(rand()) << 16 ^ static_cast<std::uint32_t>(rand());
    const float v = float_of_bits(bits);
    std::string text = printed_float(v) + "|";
    expect_same_double(parse_double(text.c_str()), std::strtod(text.c_str(), nullptr), text);
    // Checks the value once more after narrowing to float.
    ASSERT_EQ(printed_float(static_cast<float>(parse_double(text.c_str()))),
              printed_float(static_cast<float>(std::strtod(text.c_str(), nullptr))));
  }
  // Every digit count around the fast path's edge (2^53).
  for (int digits = 1; digits <= 20; ++digits)
    for (int decimals = 0; decimals <= digits; ++decimals)
      for (int k = 0; k < 50; ++k) {
        std::string text;
        for (int d = 0; d < digits; ++d) {
          // The point goes in before the last decimals digits: 3 digits with 1 decimal give a form
          // like "12.3|". With as many decimals as digits the text starts with the point, and with
          // none it has no point.
          if (d == digits - decimals && decimals > 0) text += '.';
          // The first digit is never 0, so each text really has the intended number of significant
          // digits.
          text += static_cast<char>('0' + (d == 0 ? 1 + rand() % 9 : rand() % 10));
        }
        text += '|';
        expect_same_double(parse_double(text.c_str()), std::strtod(text.c_str(), nullptr), text);
      }
}
