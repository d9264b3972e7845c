// Numbers to and from the text of a field without the C library's formatted
// I/O on the common path: exactly the text "%li" and "%f" make, and exactly
// the values strtol and strtod give, as under the "C" locale.
#pragma once

// Room a formatted number may need, its NUL included ("%f" of the largest
// float is 47 characters).
const int number_text_room = 64;

// Writes what snprintf "%li" writes; returns its length.
int format_long(long value, char* out);

// Writes what snprintf "%f" writes for `value` widened to double; returns
// its length.
int format_float(float value, char* out);

// strtol(text, nullptr, 10) and strtod(text, nullptr) in the "C" locale.
long parse_long(const char* text);
double parse_double(const char* text);
