#include "persist/safe_write.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// Held while a file is open for writing; the quit path takes it and keeps it.
std::recursive_mutex file_write_lock;

// The new file's bytes reach the disk before the rename makes it the real
// one, so that a power cut cannot leave an empty file under the old name.
bool flush_to_disk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool safe_write(const std::string& path, const std::function<bool(PACKFILE*)>& writer,
                const char* mode) {
  std::lock_guard<std::recursive_mutex> hold(file_write_lock);
  const std::string temporary = path + ".tmp";
  PACKFILE* file = pack_fopen(temporary.c_str(), mode);
  if (!file) {
    std::remove(temporary.c_str());
    return false;
  }
  bool ok = writer(file);
  if (pack_ferror(file)) ok = false;
  // Closing packs and flushes what is left, so a full disk often shows only
  // here; the library reports that in its errno, not in the result.
  *allegro_errno = 0;
  if (pack_fclose(file) != 0 || *allegro_errno != 0) ok = false;
  if (ok && !flush_to_disk(temporary)) ok = false;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

void wait_for_file_writes() { file_write_lock.lock(); }

void release_file_writes() { file_write_lock.unlock(); }
