// Our own writer of the game library's packed file format (what a packfile
// opened "wp" writes: magic number, LZSS stream, password scrambling), with a
// faster match finder. A writer's bytes are collected first with
// persist/memory_file.h.
#pragma once

#include <allegro.h>
#include <string>

// True when the library reads files packed under `password` the way
// pack_encode writes them: no password (null or empty) or bytes 1..127 only.
// The world key is always such a password.
bool pack_password_supported(const char* password);

// The exact bytes of a packed file that the library's reader (pack_fopen
// "rp" with packfile_password(password) in force) reads back as `plain`
// (under 2 GB). Touches no global state, so it may run on any thread.
// `password` may be null or empty (no scrambling); it must be supported.
std::string pack_encode(const std::string& plain, const char* password);

// Creates or truncates `path` (permissions 0666 less the umask, as the
// library's own files) and writes pack_encode(plain, password) into it,
// with an fsync of the file before closing when `sync_to_disk`. False when
// the password is not supported, the file cannot be made, or a write, the
// fsync or the close fails (a full disk); then whatever was made at `path`
// is removed. No renaming: putting the file in place is the caller's.
bool write_packed_file(const std::string& path, const std::string& plain, const char* password,
                       bool sync_to_disk = true);
