// Our own reader of the game library's packed file format, for files our
// packer wrote (persist/pack_encoder.h): it unpacks a whole file at once,
// several times faster than the library's reader, and gives exactly the
// bytes the library's reader gives for the same file.
#pragma once

#include <string>

// Unpacks `packed` (a whole file's bytes) that begins with the packed magic
// number under `password` (null or empty: none; it must be supported by
// pack_encode) into `plain`, as the library's reader opened "rp" under that
// password reads it, a damaged or cut stream included. False, with `plain`
// untouched, when the file does not begin so: then only the library can say
// what it holds.
bool pack_decode(const std::string& packed, const char* password, std::string& plain);

// Reads the file at `path` whole and unpacks it as pack_decode does; false
// when it cannot be read or pack_decode declines it.
bool read_packed_file(const std::string& path, const char* password, std::string& plain);
