#include "persist/fields.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

char char_buffer[256];

namespace {

bool last_field_cut = false;

// Files always hold numbers with a decimal point; the library switches the
// process to the user's locale under X11, so the conversions here run under
// the "C" locale of this thread whatever the process's locale is.
class CNumbers {
 public:
  CNumbers() : previous_(uselocale(c_locale())) {}
  ~CNumbers() { uselocale(previous_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static locale_t c_locale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
  }
  locale_t previous_;
};

void write_bytes(const char* text, PACKFILE* file) {
  // Once a write has failed (a full disk) the library's packer must not be
  // fed again: it would crash. The failure shows in pack_ferror.
  if (pack_ferror(file)) return;
  long length = static_cast<long>(std::strlen(text));
  if (length > 0) pack_fwrite(text, length, file);
  pack_putc(field_delimiter, file);
}

// Reads up to `limit` characters into char_buffer, stopping after a stored
// delimiter or at the end of the file; returns how many were stored.
int read_number_text(PACKFILE* file, int limit) {
  int count = 0;
  while (count < limit) {
    int c = pack_getc(file);
    if (c == EOF) {
      last_field_cut = true;
      break;
    }
    char_buffer[count++] = static_cast<char>(c);
    if (c == field_delimiter) break;
  }
  char_buffer[count] = '\0';
  return count;
}

}  // namespace

char* int_to_char(long value) {
  CNumbers c;
  std::snprintf(char_buffer, sizeof char_buffer, "%li", value);
  return char_buffer;
}

char* float_to_char(float value) {
  CNumbers c;
  std::snprintf(char_buffer, sizeof char_buffer, "%f", static_cast<double>(value));
  return char_buffer;
}

void write_int(long value, PACKFILE* file) { write_bytes(int_to_char(value), file); }

void write_float(float value, PACKFILE* file) { write_bytes(float_to_char(value), file); }

// Byte for byte: the library's own string writer would re-encode bytes of
// 128 and above.
void write_string(const std::string& text, PACKFILE* file) { write_bytes(text.c_str(), file); }

long read_int(PACKFILE* file) {
  last_field_cut = false;
  read_number_text(file, int_field_limit);
  CNumbers c;
  return std::strtol(char_buffer, nullptr, 10);
}

float read_float(PACKFILE* file) {
  last_field_cut = false;
  read_number_text(file, float_field_limit);
  CNumbers c;
  return static_cast<float>(std::strtod(char_buffer, nullptr));
}

std::string read_string(PACKFILE* file) {
  last_field_cut = false;
  int count = 0;
  while (count < string_field_limit) {
    int c = pack_getc(file);
    if (c == EOF) last_field_cut = true;
    if (c == EOF || c == field_delimiter) break;
    char_buffer[count++] = static_cast<char>(c);
  }
  char_buffer[count] = '\0';
  return std::string(char_buffer, count);
}

bool field_cut_by_end() { return last_field_cut; }

long FieldReader::i() {
  long v = read_int(file);
  if (field_cut_by_end()) whole = false;
  return v;
}

float FieldReader::f() {
  float v = read_float(file);
  if (field_cut_by_end()) whole = false;
  return v;
}

std::string FieldReader::s() {
  std::string v = read_string(file);
  if (field_cut_by_end()) whole = false;
  return v;
}
