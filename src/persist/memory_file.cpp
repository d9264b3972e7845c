/*
 * Lets the library's packfile calls work on a std::string through a table of callbacks. Each open
 * file carries a MemoryFile with either `out` or `in` set, which makes it a writer or a reader.
 * The field code can bypass the byte callbacks through memory_reader_rest, memory_reader_skip and
 * memory_writer_append, which share the same position and error flag. The strings belong to the
 * caller.
 */
#include "persist/memory_file.h"

#include <cstring>
#include <new>

namespace {

struct MemoryFile {
  std::string* out = nullptr;
  const std::string* in = nullptr;
  size_t at = 0;
  bool failed = false;  // memory ran out while writing
};

MemoryFile* of(void* userdata) { return static_cast<MemoryFile*>(userdata); }

int memory_close(void* userdata) {
  delete of(userdata);
  return 0;
}

int memory_getc(void* userdata) {
  MemoryFile* m = of(userdata);
  if (!m->in || m->at >= m->in->size()) return EOF;
  // Without the unsigned cast a byte of 0xff would come back as EOF.
  return static_cast<unsigned char>((*m->in)[m->at++]);
}

// Only steps back and stores nothing, so `c` has to be the byte just read.
int memory_ungetc(int c, void* userdata) {
  MemoryFile* m = of(userdata);
  if (!m->in || m->at == 0) return EOF;
  --m->at;
  return c;
}

long memory_fread(void* p, long n, void* userdata) {
  MemoryFile* m = of(userdata);
  if (!m->in || n <= 0) return 0;
  size_t left = m->in->size() - m->at;
  size_t count = static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left;
  std::memcpy(p, m->in->data() + m->at, count);
  m->at += count;
  return static_cast<long>(count);
}

// Running out of memory must not throw through the library's C frames: it
// becomes the file's error instead.
int memory_putc(int c, void* userdata) {
  MemoryFile* m = of(userdata);
  if (!m->out) return EOF;
  try {
    m->out->push_back(static_cast<char>(c));
  } catch (...) {
    m->failed = true;
    return EOF;
  }
  return c & 0xff;
}

long memory_fwrite(const void* p, long n, void* userdata) {
  MemoryFile* m = of(userdata);
  if (!m->out || n <= 0) return 0;
  try {
    m->out->append(static_cast<const char*>(p), static_cast<size_t>(n));
  } catch (...) {
    m->failed = true;
    return 0;
  }
  return n;
}

int memory_fseek(void* userdata, int offset) {
  MemoryFile* m = of(userdata);
  if (!m->in || offset < 0 || static_cast<size_t>(offset) > m->in->size() - m->at) return -1;
  m->at += static_cast<size_t>(offset);
  return 0;
}

int memory_feof(void* userdata) {
  MemoryFile* m = of(userdata);
  return m->in ? m->at >= m->in->size() : 0;
}

int memory_ferror(void* userdata) { return of(userdata)->failed ? 1 : 0; }

// The address of this table is also the mark by which the direct calls below recognise a memory
// file.
const PACKFILE_VTABLE memory_vtable = {memory_close, memory_getc,  memory_ungetc,
                                       memory_fread, memory_putc,  memory_fwrite,
                                       memory_fseek, memory_feof,  memory_ferror};

// On success the packfile owns `m` and memory_close deletes it; on failure it is released here.
PACKFILE* open_memory(MemoryFile* m) {
  PACKFILE* f = pack_fopen_vtable(&memory_vtable, m);
  if (!f) delete m;
  return f;
}

}  // namespace

const char* memory_reader_rest(PACKFILE* file, size_t& left) {
  if (file->vtable != &memory_vtable) return nullptr;
  MemoryFile* m = of(file->userdata);
  if (!m->in) return nullptr;
  left = m->in->size() - m->at;
  return m->in->data() + m->at;
}

// Checks nothing: `count` must not exceed the `left` just reported, or the unsigned size() - at
// wraps round.
void memory_reader_skip(PACKFILE* file, size_t count) {
  MemoryFile* m = of(file->userdata);
  m->at += count;
}

bool memory_writer_append(PACKFILE* file, const char* bytes, size_t count) {
  if (file->vtable != &memory_vtable) return false;
  MemoryFile* m = of(file->userdata);
  if (!m->out) return false;
  // Still true after a failure, so that the caller does not try the library's own writer as well.
  if (m->failed) return true;
  try {
    m->out->append(bytes, count);
  } catch (...) {
    m->failed = true;
  }
  return true;
}

PACKFILE* open_memory_writer(std::string& bytes) {
  MemoryFile* m = new MemoryFile;
  m->out = &bytes;
  return open_memory(m);
}

PACKFILE* open_memory_reader(const std::string& bytes) {
  MemoryFile* m = new MemoryFile;
  m->in = &bytes;
  return open_memory(m);
}

PACKFILE* read_rest_into_memory(PACKFILE* file, std::string& plain) {
  const long piece = 1 << 16;
  size_t got = 0;
  plain.clear();
  try {
    for (;;) {
      plain.resize(got + static_cast<size_t>(piece));
      const long n = pack_fread(&plain[got], piece, file);
      if (n > 0) got += static_cast<size_t>(n);
      // A short read ends the loop: 70000 bytes come as 65536 and then 4464, and the resize below
      // trims the unused room.
      if (n < piece) break;
    }
  } catch (...) {
    pack_fclose(file);
    throw;
  }
  plain.resize(got);
  pack_fclose(file);
  PACKFILE* in_memory = open_memory_reader(plain);
  if (!in_memory) throw std::bad_alloc();
  return in_memory;
}

bool write_into_memory(const std::function<bool(PACKFILE*)>& writer, std::string& plain) {
  // Room for the largest file gathered so far (a zone's half megabyte),
  // so that the bytes are not moved again and again as they grow; the
  // pages are only taken as they are written.
  static size_t largest = 0;
  plain.clear();
  try {
    plain.reserve(largest);
  } catch (...) {
    return false;
  }
  PACKFILE* file = open_memory_writer(plain);
  if (!file) return false;
  bool ok = writer(file);
  // Catches a failed append that the writer did not notice. It has to come before pack_fclose,
  // which deletes the flag.
  if (pack_ferror(file)) ok = false;
  pack_fclose(file);
  if (plain.size() > largest) largest = plain.size();
  return ok;
}
