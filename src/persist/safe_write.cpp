#include "persist/safe_write.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/statvfs.h>
#include <unistd.h>

#include "media/resources.h"
#include "model/messages.h"
#include "persist/file_password.h"
#include "persist/memory_file.h"
#include "persist/pack_decoder.h"
#include "persist/pack_encoder.h"

bool pack_with_library = false;
int folder_syncs = 0;

namespace {

// Held while a file is open for writing; the quit path takes it and keeps it.
std::recursive_mutex file_write_lock;

// Open groups (they nest) and the folders whose renames wait for the end of
// the outermost one to reach the disk; only the lock's holder touches them.
int open_groups = 0;
std::set<std::string> folders_to_flush;

// The packer is fed in pieces and not fed again once a write has failed:
// the library crashes when it is fed after a failure on a full disk.
const long feed_piece = 4096;

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// The packed file is never much larger than its contents (the library's
// LZSS adds one flag byte per eight), plus the header and a block's slack.
bool disk_has_room(const std::string& path, size_t bytes) {
  struct statvfs fs;
  if (statvfs(folder_of(path).c_str(), &fs) != 0) return true;  // cannot tell: try
  const unsigned long long room =
      static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
  return room >= bytes + bytes / 8 + 65536;
}

namespace {

// The new file's bytes reach the disk before the rename makes it the real
// one, so that a power cut cannot leave an empty file under the old name.
bool flush_to_disk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool packed_mode(const char* mode) { return mode[0] == 'w' && mode[1] == 'p' && !mode[2]; }

// Packed files go through our own packer, several times faster than the
// library's; anything else (a password it cannot take, another mode) through
// the library. Both leave the file's bytes on the disk.
bool write_file(const std::string& path, const std::string& bytes, const char* mode) {
  if (!pack_with_library && packed_mode(mode) && pack_password_supported(file_password()))
    return write_packed_file(path, bytes, file_password(), true);
  PACKFILE* file = pack_fopen(path.c_str(), mode);
  if (!file) return false;
  bool ok = true;
  for (size_t at = 0; at < bytes.size() && ok; at += feed_piece) {
    long piece = static_cast<long>(std::min<size_t>(feed_piece, bytes.size() - at));
    if (pack_fwrite(bytes.data() + at, piece, file) != piece || pack_ferror(file)) ok = false;
  }
  // Closing packs and flushes what is left, so a full disk often shows only
  // here; the library reports that in its errno, not in the result.
  *allegro_errno = 0;
  if (pack_fclose(file) != 0 || *allegro_errno != 0) ok = false;
  return ok && flush_to_disk(path);
}

// The rename itself reaches the disk only with its folder.
void flush_folder(const std::string& folder) {
  ++folder_syncs;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void tell_failure(const std::string& path, bool no_room) {
  add_message("COULD NOT SAVE " + base_name(path) + (no_room ? ": DISK FULL" : ""), C_Red);
}

}  // namespace

bool file_reads_back(const std::string& path, const std::string& bytes, const char* mode) {
  // What our packer wrote, our reader reads as the library's would, only faster.
  std::string plain;
  if (!pack_with_library && packed_mode(mode) && read_packed_file(path, file_password(), plain))
    return plain == bytes;
  const char* read_mode = mode[0] == 'w' && mode[1] == 'p' ? "rp" : "r";
  PACKFILE* file = pack_fopen(path.c_str(), read_mode);
  if (!file) return false;
  std::string back(bytes.size() + 1, '\0');
  long got = pack_fread(&back[0], static_cast<long>(back.size()), file);
  pack_fclose(file);
  return got == static_cast<long>(bytes.size()) && back.compare(0, bytes.size(), bytes) == 0;
}

bool safe_write(const std::string& path, const std::function<bool(PACKFILE*)>& writer,
                const char* mode) {
  std::lock_guard<std::recursive_mutex> hold(file_write_lock);
  // The fields are gathered first, so that what reaches the disk can be
  // checked against them.
  std::string bytes;
  bool ok = write_into_memory(writer, bytes);
  if (!ok) return false;
  if (!disk_has_room(path, bytes.size())) {
    tell_failure(path, true);
    return false;
  }
  const std::string temporary = path + ".tmp";
  ok = write_file(temporary, bytes, mode) && file_reads_back(temporary, bytes, mode) &&
       std::rename(temporary.c_str(), path.c_str()) == 0;
  if (ok) {
    if (open_groups > 0) folders_to_flush.insert(folder_of(path));
    else flush_folder(folder_of(path));
  }
  if (!ok) {
    std::remove(temporary.c_str());
    tell_failure(path, false);
  }
  return ok;
}

void wait_for_file_writes() { file_write_lock.lock(); }

void release_file_writes() { file_write_lock.unlock(); }

FileWriteGroup::FileWriteGroup() {
  file_write_lock.lock();
  ++open_groups;
}

FileWriteGroup::~FileWriteGroup() {
  if (--open_groups == 0) {
    for (const std::string& folder : folders_to_flush) flush_folder(folder);
    folders_to_flush.clear();
  }
  file_write_lock.unlock();
}
