// The one way a file under gamedata/ is written: beside its target under a
// temporary name, checked, then renamed over the target, so that a failed or
// cut write leaves the old file whole. Also the wait that lets the quit path
// end the process only between files.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>

// Opens `<path>.tmp` with `mode` (under the packfile password in force), lets
// `writer` write the fields, closes it and renames it over `path`. When the
// writer returns false, the file cannot be opened, or a write, flush or close
// fails (a full disk), the temporary is removed, `path` is left as it was and
// the result is false. The writer writes through the field functions of
// persist/fields.h, which stop feeding the file once a write has failed (the
// library's packer crashes if fed after a failure).
bool safe_write(const std::string& path, const std::function<bool(PACKFILE*)>& writer,
                const char* mode = "wp");

// Called from another thread just before the process ends: waits until the
// file being written (if any) is in place and keeps any further file from
// being begun.
void wait_for_file_writes();

// Undoes wait_for_file_writes (same thread); only tests need it.
void release_file_writes();
