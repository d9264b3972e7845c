// The '|'-terminated text fields every file under gamedata/ is made of, and
// the shared text buffer numbers are formatted into. Numbers are written and
// read with a point, whatever the user's locale; strings go byte for byte.
#pragma once

#include <allegro.h>
#include <string>

const char field_delimiter = '|';
const int int_field_limit = 48;
const int float_field_limit = 78;
const int string_field_limit = 254;

// Scratch text: every call below overwrites it; copy out before the next call.
extern char char_buffer[256];

// "%i" and "%f" (six decimals) into char_buffer; each returns char_buffer.
char* int_to_char(long value);
char* float_to_char(float value);

// Each writes one field and its delimiter to an open packfile.
void write_int(long value, PACKFILE* file);
void write_float(float value, PACKFILE* file);
void write_string(const std::string& text, PACKFILE* file);  // up to its first NUL

// Each reads one field; at the end of the file 0 or "".
long read_int(PACKFILE* file);
float read_float(PACKFILE* file);
std::string read_string(PACKFILE* file);

// True when the field read last met the end of the file before its delimiter:
// the file was cut short (or ends before this field).
bool field_cut_by_end();

// Reads fields like the functions above and remembers whether any of them
// was cut by the end of the file, or whether its caller found a value out
// of range; a record reader passes one of these down to every nested record.
class FieldReader {
 public:
  explicit FieldReader(PACKFILE* f) : file(f) {}
  long i();
  float f();
  std::string s();
  bool b() { return i() != 0; }
  // Marks the file unreadable (a value out of range) and returns false.
  bool reject() { whole = false; return false; }
  PACKFILE* file;
  bool whole = true;  // every field so far complete and in range
};
