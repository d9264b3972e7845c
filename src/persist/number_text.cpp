#include "persist/number_text.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

locale_t c_locale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The rare numbers the fast paths leave (not finite, beyond 2^63, text with
// an exponent or many digits) go through the C library under the "C" locale
// of this thread: the library switches the process to the user's locale
// under X11.
class CNumbers {
 public:
  CNumbers() : previous_(uselocale(c_locale())) {}
  ~CNumbers() { uselocale(previous_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t previous_;
};

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits of `value`, most significant first; returns their count.
int put_digits(std::uint64_t value, char* out) {
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int k = 0; k < n; ++k) out[k] = reversed[n - 1 - k];
  return n;
}

}  // namespace

int format_long(long value, char* out) {
  int length = 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    out[length++] = '-';
    magnitude = 0 - magnitude;
  }
  length += put_digits(magnitude, out + length);
  out[length] = '\0';
  return length;
}

// The float is m * 2^e exactly. Below 2^63 its integer part fits in 64 bits
// and its fraction has at most 149 binary places, so the six decimals are
// found exactly: fraction * 10^6 / 2^places, rounded to nearest with ties
// to even, as printf rounds in the default rounding mode.
int format_float(float value, char* out) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int exponent_field = static_cast<int>((bits >> 23) & 0xff);
  const std::uint64_t stored = bits & 0x7fffff;
  if (exponent_field == 0xff || exponent_field - 150 > 39) {
    CNumbers c;
    return std::snprintf(out, number_text_room, "%f", static_cast<double>(value));
  }
  const std::uint64_t m = exponent_field == 0 ? stored : stored | 0x800000;
  const int e = exponent_field == 0 ? -149 : exponent_field - 150;
  std::uint64_t whole = 0;
  std::uint64_t millionths = 0;
  if (e >= 0) {
    whole = m << e;  // below 2^63
  } else if (-e <= 44) {
    // m is below 2^24, so fraction * 10^6 stays below 2^44.
    const int places = -e;
    whole = m >> places;
    const std::uint64_t scaled = (m & ((std::uint64_t{1} << places) - 1)) * 1000000u;
    millionths = scaled >> places;
    const std::uint64_t rest = scaled - (millionths << places);
    const std::uint64_t half = std::uint64_t{1} << (places - 1);
    if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
    if (millionths == 1000000) {
      millionths = 0;
      ++whole;
    }
  }
  // With more places the value is below 2^-20 and the fraction * 10^6
  // below half of 2^places: it prints as zero.
  int length = 0;
  if (negative) out[length++] = '-';
  length += put_digits(whole, out + length);
  out[length++] = '.';
  for (int k = 5; k >= 0; --k) {
    out[length + k] = static_cast<char>('0' + millionths % 10);
    millionths /= 10;
  }
  length += 6;
  out[length] = '\0';
  return length;
}

long parse_long(const char* text) {
  const char* p = text;
  while (is_c_space(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Beyond the range strtol gives the nearest end of it.
  const std::uint64_t most =
      negative ? static_cast<std::uint64_t>(LONG_MAX) + 1 : static_cast<std::uint64_t>(LONG_MAX);
  std::uint64_t magnitude = 0;
  bool beyond = false;
  for (; is_digit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (beyond || magnitude > (most - digit) / 10) {
      beyond = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (beyond) return negative ? LONG_MIN : LONG_MAX;
  return negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
}

// Digits, an optional point and digits, and no exponent, that make (less
// any trailing zeros) an integer n of at most 2^53 over 10^k with k at most
// 22: n and 10^k are
// both exact doubles, so the one rounded division is the correctly rounded
// value strtod gives. Anything else goes to strtod.
double parse_double(const char* text) {
  static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  std::uint64_t n = 0;
  int digits = 0;
  int decimals = 0;
  for (; is_digit(*p) && digits < 19; ++p, ++digits) n = n * 10 + static_cast<unsigned>(*p - '0');
  bool fast = digits > 0;
  if (fast && *p == '.') {
    // Zeros are held back until a digit follows: trailing ones (the six
    // decimals of a whole number) change nothing.
    int zeros = 0;
    for (++p; is_digit(*p) && fast; ++p) {
      if (*p == '0') {
        ++zeros;
        continue;
      }
      if (digits + zeros + 1 > 19) {
        fast = false;
        break;
      }
      for (; zeros > 0; --zeros, ++digits, ++decimals) n *= 10;
      n = n * 10 + static_cast<unsigned>(*p - '0');
      ++digits;
      ++decimals;
    }
  }
  const char end = *p;
  fast = fast && !is_digit(end) && end != '.' && end != 'e' && end != 'E' && end != 'x' &&
         end != 'X' && n <= (std::uint64_t{1} << 53) && decimals <= 22;
  if (!fast) {
    return strtod_l(text, nullptr, c_locale());
  }
  const double value = decimals == 0 ? static_cast<double>(n) : static_cast<double>(n) / powers[decimals];
  return negative ? -value : value;
}
