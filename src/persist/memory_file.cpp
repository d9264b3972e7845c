#include "persist/memory_file.h"

#include <cstring>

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
  return static_cast<unsigned char>((*m->in)[m->at++]);
}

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

const PACKFILE_VTABLE memory_vtable = {memory_close, memory_getc,  memory_ungetc,
                                       memory_fread, memory_putc,  memory_fwrite,
                                       memory_fseek, memory_feof,  memory_ferror};

PACKFILE* open_memory(MemoryFile* m) {
  PACKFILE* f = pack_fopen_vtable(&memory_vtable, m);
  if (!f) delete m;
  return f;
}

}  // namespace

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

bool write_into_memory(const std::function<bool(PACKFILE*)>& writer, std::string& plain) {
  plain.clear();
  PACKFILE* file = open_memory_writer(plain);
  if (!file) return false;
  bool ok = writer(file);
  if (pack_ferror(file)) ok = false;
  pack_fclose(file);
  return ok;
}
