/*
 * Reads the configuration line by line, carrying the current directory and section forward.
 * Melodic and drum entries are collected apart, so that the drums form one block after the melodic
 * ones whatever their order in the input.
 */
#include "media/patch_set.h"

#include <sstream>
#include <vector>

const char* const FREEPATS_LIST = "/etc/timidity/freepats.cfg";
const char* const FREEPATS_DIR = "/usr/share/midi/freepats";

namespace {

bool is_number(const std::string& s) {
  // At most three digits, so std::stoi cannot overflow; 128 to 999 still pass and are dropped by
  // the caller.
  if (s.empty() || s.size() > 3) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string full_path(const std::string& dir, const std::string& name) {
  // With dir /a, the name b becomes /a/b.pat, while /c/d.pat stays as it is.
  std::string path = name[0] == '/' || dir.empty() ? name : dir + (dir.back() == '/' ? "" : "/") + name;
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".pat") != 0) path += ".pat";
  return path;
}

}  // namespace

std::string translate_timidity_patches(const std::string& config, const std::string& default_dir) {
  enum class Section { other, melodic, drums };
  Section section = Section::other;
  std::string dir = default_dir;
  std::string melodic;
  std::string drums;

  std::istringstream in(config);
  std::string line;
  while (std::getline(in, line)) {
    size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream words(line);
    std::vector<std::string> w;
    std::string word;
    while (words >> word) w.push_back(word);
    if (w.size() < 2) continue;

    if (w[0] == "dir") {
      dir = w[1];
    } else if (w[0] == "bank") {
      section = w[1] == "0" ? Section::melodic : Section::other;
    } else if (w[0] == "drumset") {
      section = w[1] == "0" ? Section::drums : Section::other;
    } else if (is_number(w[0]) && section != Section::other) {
      int number = std::stoi(w[0]);
      if (number > 127) continue;
      std::string entry = " " + full_path(dir, w[1]) + "\n";
      // Programs 0 to 127 are written as 1 to 128, which leaves 129 free for the drum block; drum
      // numbers are not shifted.
      if (section == Section::melodic) melodic += std::to_string(number + 1) + entry;
      else drums += std::to_string(number) + entry;
    }
  }
  if (!drums.empty()) drums = "129 begin_multipatch\n" + drums + "end_multipatch\n";
  return melodic + drums;
}
