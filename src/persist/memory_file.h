// A packfile over bytes in memory, neither packed nor scrambled: files are
// written into one first (so that the bytes can be checked against what
// reaches the disk), and tests and the fuzz target read records from one.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>

// Opens a packfile that appends what is written to `bytes`; close it with
// pack_fclose before using `bytes`.
PACKFILE* open_memory_writer(std::string& bytes);

// Opens a packfile that reads `bytes` (which must outlive it) from the start.
PACKFILE* open_memory_reader(const std::string& bytes);

// Whole fields at once, for the field readers and writers: the bytes a
// memory reader has not given yet (null when `file` is not a memory reader)
// and the step past `count` of them; and appending to a memory writer (false
// when `file` is not one; memory running out shows in pack_ferror).
const char* memory_reader_rest(PACKFILE* file, size_t& left);
void memory_reader_skip(PACKFILE* file, size_t count);
bool memory_writer_append(PACKFILE* file, const char* bytes, size_t count);

// Reads what is left of `file` into `plain` (replacing its contents), closes
// `file` and opens a memory reader over `plain` (std::bad_alloc when memory
// runs out, as everywhere else): the fields are then taken from memory instead of byte by byte from the
// library's unpacker.
PACKFILE* read_rest_into_memory(PACKFILE* file, std::string& plain);

// Runs `writer` into a memory writer and leaves what it wrote in `plain`
// (replacing its contents); false when the writer returns false or memory
// runs out.
bool write_into_memory(const std::function<bool(PACKFILE*)>& writer, std::string& plain);
