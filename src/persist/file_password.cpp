/*
 * Keeps its own copy of the password beside the library's, with a flag telling null from empty.
 */
#include "persist/file_password.h"

#include <allegro.h>
#include <string>

namespace {
std::string password;
bool has_password = false;
}  // namespace

void set_file_password(const char* p) {
  has_password = p != nullptr;
  password = p ? p : "";
  packfile_password(p);
}

const char* file_password() { return has_password ? password.c_str() : nullptr; }
