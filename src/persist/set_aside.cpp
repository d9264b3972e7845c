/*
 * Gives the file a second name, the first free .bad one, by a hard link and then removes the old
 * name; a red message reports the new name, or that the file was ignored.
 */
#include "persist/set_aside.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "media/resources.h"
#include "model/messages.h"

namespace {

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// link() refuses an existing name, so nothing is ever replaced.
bool move_without_replacing(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

}  // namespace

std::string set_aside_unreadable(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    if (move_without_replacing(path, aside)) {
      add_message("UNREADABLE FILE MOVED TO " + base_name(aside), C_Red);
      return aside;
    }
    // Only a taken name leads on to the next number; after another error the file stays where it
    // is.
    if (errno != EEXIST) break;
  }
  add_message("UNREADABLE FILE " + base_name(path) + " IGNORED", C_Red);
  return "";
}
