// Records in memory and files taken apart into their text fields: what a
// writer wrote, field by field, and a reader fed from given bytes.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>
#include <vector>

// The bytes `write` puts into a packfile over memory.
std::string written_bytes(const std::function<void(PACKFILE*)>& write);

// The fields of `bytes`, each without its delimiter (a cut last field too).
std::vector<std::string> fields_of(const std::string& bytes);

// The unpacked bytes of a packfile under the password in force ("" when it
// does not open).
std::string unpacked_file(const std::string& path);

// `text` with its first `from` replaced by `to`; a test failure when it
// holds no `from` (the text is then returned as it was).
std::string with_first(std::string text, const std::string& from, const std::string& to);

// Runs `read` on a packfile over `bytes` and returns its result.
bool read_from(const std::string& bytes, const std::function<bool(PACKFILE*)>& read);

// Writes `bytes` as a packed file under the password in force.
void write_packed_file(const std::string& path, const std::string& bytes);
