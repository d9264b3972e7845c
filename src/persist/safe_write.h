// The one way a file under gamedata/ is written: beside its target under a
// temporary name, checked, then renamed over the target, so that a failed or
// cut write leaves the old file whole. Also the wait that lets the quit path
// end the process only between files.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>

// Lets `writer` write the fields into memory, checks that the disk has room
// for them, writes them to `<path>.tmp` with `mode` (under the packfile
// password in force), reads that back whole under the same password and
// compares it, flushes it to the disk and renames it over `path`. When the
// writer returns false nothing is written; when the disk is full, or the
// file cannot be made, written, read back or renamed, the temporary is
// removed, `path` is left as it was, a message in the ring names the file
// and the result is false: the game goes on.
// Packed files go through our own packer, and are checked (and zone files
// loaded) by our own reader; benchmarks set this to compare with the
// library's packer and reader. The files read back the same either way.
extern bool pack_with_library;

// How often a folder was synced after renames (tests and benchmarks read it).
extern int folder_syncs;

bool safe_write(const std::string& path, const std::function<bool(PACKFILE*)>& writer,
                const char* mode = "wp");

// True when the folder of `path` has room for a packed file of `bytes`
// unpacked bytes (or when the room cannot be told).
bool disk_has_room(const std::string& path, size_t bytes);

// True when the file at `path`, written with `mode`, unpacks under the
// password in force to exactly `bytes`: the check before the rename (the
// library cuts a file on a full disk and may still close it without error).
bool file_reads_back(const std::string& path, const std::string& bytes, const char* mode);

// Called from another thread just before the process ends: waits until the
// file being written (if any) is in place and keeps any further file from
// being begun.
void wait_for_file_writes();

// Undoes wait_for_file_writes (same thread); only tests need it.
void release_file_writes();

// Held while a save of several files that belong together runs (a save
// slot, the saves of one zone switch): wait_for_file_writes on another thread
// waits until the last of them is in place, not only the one being written.
// The folder of the renamed files reaches the disk once, when the outermost
// group ends, instead of after every file.
class FileWriteGroup {
 public:
  FileWriteGroup();
  ~FileWriteGroup();
  FileWriteGroup(const FileWriteGroup&) = delete;
  FileWriteGroup& operator=(const FileWriteGroup&) = delete;
};
