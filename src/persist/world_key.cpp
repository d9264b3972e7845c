#include "persist/world_key.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "persist/fields.h"
#include "persist/file_password.h"
#include "persist/safe_write.h"
#include "media/settings.h"

namespace {

// A byte of the key as the library can use it: 1..127, never '|'.
char key_byte(int v) {
  int b = v & 0x7f;
  if (b == 0 || b == field_delimiter) ++b;
  return static_cast<char>(b);
}

// The key field: its first world_key_max bytes are the key, the rest up to
// the delimiter is passed over. False when the file ends before the delimiter
// (cut short) or a kept byte lies outside 1..127, which no key holds: the
// file is damaged, and a key taken from it would open none of the world's
// files. A byte changed to another within 1..127 cannot be told from a real
// key; the file has no check value.
bool read_key_field(PACKFILE* f, std::string& key) {
  key.clear();
  while (true) {
    int c = pack_getc(f);
    if (c == EOF) return false;
    if (c == field_delimiter) return true;
    if (key.size() == static_cast<size_t>(world_key_max)) continue;
    if (c < 1 || c > 127) return false;
    key += static_cast<char>(c);
  }
}

bool file_exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

}  // namespace

std::string make_world_key() {
  int values[world_key_max];
  for (int& v : values) v = rand() % 255;
  std::string key;
  for (int v : values) {
    if (v == 0 || v == field_delimiter) break;
    key += key_byte(v);
  }
  return key;
}

WorldKeyStatus load_or_create_world_key(std::string& key) {
  set_file_password(WORLD_FILE_PASSWORD);
  PACKFILE* f = pack_fopen(WORLD_KEY_FILE, "rp");
  if (f) {
    bool bad = !read_key_field(f, key) || pack_ferror(f) != 0;
    if (bad) key.clear();
    pack_fclose(f);
    set_file_password(nullptr);
    return bad ? WorldKeyStatus::unreadable : WorldKeyStatus::loaded;
  }
  // A file that is there but does not open is a damaged or foreign key:
  // replacing it would make every saved zone of the world unreadable.
  if (file_exists(WORLD_KEY_FILE)) {
    set_file_password(nullptr);
    return WorldKeyStatus::unreadable;
  }
  key = make_world_key();
  // The key goes out byte for byte, then the delimiter, so it reads back whole.
  bool ok = safe_write(WORLD_KEY_FILE, [&](PACKFILE* out) {
    write_string(key, out);
    return true;
  });
  set_file_password(nullptr);
  return ok ? WorldKeyStatus::created : WorldKeyStatus::unwritable;
}
