#include "persist/fields.h"

#include <cstring>

#include "persist/memory_file.h"
#include "persist/number_text.h"

char char_buffer[256];

namespace {

bool last_field_cut = false;

// One field: `length` bytes of text then the delimiter. The text must be
// followed by room for one more byte (it is put back as it was).
void write_field(char* text, size_t length, PACKFILE* file) {
  const char after = text[length];
  text[length] = field_delimiter;
  const bool in_memory = memory_writer_append(file, text, length + 1);
  text[length] = after;
  if (in_memory) return;
  // Once a write has failed (a full disk) the library's packer must not be
  // fed again: it would crash. The failure shows in pack_ferror.
  if (pack_ferror(file)) return;
  if (length > 0) pack_fwrite(text, static_cast<long>(length), file);
  pack_putc(field_delimiter, file);
}

// Reads up to `limit` characters into char_buffer, stopping after a stored
// delimiter or at the end of the file; returns how many were stored.
int read_number_text(PACKFILE* file, int limit) {
  size_t left = 0;
  if (const char* rest = memory_reader_rest(file, left)) {
    // Fields are short: a plain loop beats calls to memchr and memcpy.
    const size_t room = left < static_cast<size_t>(limit) ? left : static_cast<size_t>(limit);
    size_t count = 0;
    bool delimited = false;
    while (count < room && !delimited) {
      const char c = rest[count];
      char_buffer[count++] = c;
      delimited = c == field_delimiter;
    }
    if (!delimited && room < static_cast<size_t>(limit)) last_field_cut = true;
    char_buffer[count] = '\0';
    memory_reader_skip(file, count);
    return static_cast<int>(count);
  }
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
  format_long(value, char_buffer);
  return char_buffer;
}

char* float_to_char(float value) {
  format_float(value, char_buffer);
  return char_buffer;
}

void write_int(long value, PACKFILE* file) {
  write_field(char_buffer, static_cast<size_t>(format_long(value, char_buffer)), file);
}

void write_float(float value, PACKFILE* file) {
  write_field(char_buffer, static_cast<size_t>(format_float(value, char_buffer)), file);
}

// Byte for byte: the library's own string writer would re-encode bytes of
// 128 and above.
void write_string(const std::string& text, PACKFILE* file) {
  const size_t length = std::strlen(text.c_str());
  const char delimiter = field_delimiter;
  if (memory_writer_append(file, text.data(), length)) {
    memory_writer_append(file, &delimiter, 1);
    return;
  }
  if (pack_ferror(file)) return;
  if (length > 0) pack_fwrite(text.data(), static_cast<long>(length), file);
  pack_putc(field_delimiter, file);
}

long read_int(PACKFILE* file) {
  last_field_cut = false;
  read_number_text(file, int_field_limit);
  return parse_long(char_buffer);
}

float read_float(PACKFILE* file) {
  last_field_cut = false;
  read_number_text(file, float_field_limit);
  return static_cast<float>(parse_double(char_buffer));
}

std::string read_string(PACKFILE* file) {
  last_field_cut = false;
  size_t left = 0;
  if (const char* rest = memory_reader_rest(file, left)) {
    const size_t limit = string_field_limit;
    const size_t room = left < limit ? left : limit;
    size_t count = 0;
    while (count < room && rest[count] != field_delimiter) {
      char_buffer[count] = rest[count];
      ++count;
    }
    const bool delimited = count < room;
    if (!delimited && room < limit) last_field_cut = true;
    char_buffer[count] = '\0';
    memory_reader_skip(file, delimited ? count + 1 : count);
    return std::string(char_buffer, count);
  }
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
