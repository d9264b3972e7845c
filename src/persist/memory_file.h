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

// Runs `writer` into a memory writer and leaves what it wrote in `plain`
// (replacing its contents); false when the writer returns false or memory
// runs out.
bool write_into_memory(const std::function<bool(PACKFILE*)>& writer, std::string& plain);
