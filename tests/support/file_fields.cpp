/*
 * Moves bytes between strings and packfiles, in memory or on disk, and cuts records into their '|'
 * fields, so that tests can compare and alter what was written. The helpers that take a callback
 * open the packfile before it and close it after, so the callback must not close it itself.
 */
#include "support/file_fields.h"

#include <gtest/gtest.h>

#include "persist/memory_file.h"

std::string written_bytes(const std::function<void(PACKFILE*)>& write) {
  std::string bytes;
  PACKFILE* f = open_memory_writer(bytes);
  write(f);
  pack_fclose(f);
  return bytes;
}

std::vector<std::string> fields_of(const std::string& bytes) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : bytes) {
    if (c == '|') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  // "a|b||c" gives "a", "b", "" and "c": an empty field inside counts. "a|b|" gives just "a" and
  // "b", as nothing follows the last delimiter.
  if (!field.empty()) fields.push_back(field);
  return fields;
}

std::string unpacked_file(const std::string& path) {
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (!f) return "";
  std::string bytes;
  for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) bytes.push_back(static_cast<char>(c));
  pack_fclose(f);
  return bytes;
}

bool read_from(const std::string& bytes, const std::function<bool(PACKFILE*)>& read) {
  PACKFILE* f = open_memory_reader(bytes);
  bool ok = read(f);
  pack_fclose(f);
  return ok;
}

void write_packed_file(const std::string& path, const std::string& bytes) {
  PACKFILE* f = pack_fopen(path.c_str(), "wp");
  if (!bytes.empty()) pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
  pack_fclose(f);
}

std::string with_first(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    // ADD_FAILURE marks the test failed but lets it run on, hence the return.
    ADD_FAILURE() << "no \"" << from << "\" in the text";
    return text;
  }
  return text.replace(at, from.size(), to);
}
