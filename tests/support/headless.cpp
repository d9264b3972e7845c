/*
 * Starts Allegro without a display and runs each test in a temporary directory of its own. The
 * library must be started before fixtures that draw are used. SetUp notes the old directory before
 * it moves, and TearDown goes back there before it deletes the temporary one.
 */
#include "support/headless.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "media/platform.h"
#include "media/resources.h"

namespace {
bool loaded = false;

void remove_tree(const std::string& path) {
  std::string cmd = "rm -rf '" + path + "'";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "could not remove " << path;
  }
}
}  // namespace

void start_headless_allegro() {
  use_8bit_text();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  use_c_numbers();
  set_color_depth(16);
  // Headless the library defaults to red and blue swapped; the game runs
  // under X11, whose 16-bit shifts these are. Set before any colour is made.
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  // create_bitmap uses the colour depth in force, so the depth must be set before this.
  screen = create_bitmap(640, 480);
  loaded = load_game_datafile(GAME_DATAFILE_PATH);
  make_colours();
}

bool datafile_loaded() { return loaded; }

void HeadlessTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previous_dir = cwd;
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/game2871-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  work_dir = tmpl;
  ASSERT_EQ(chdir(work_dir.c_str()), 0);
}

void HeadlessTest::TearDown() {
  // A failed assertion in SetUp leaves one or both names empty; the checks then undo just the
  // steps that were reached.
  if (!previous_dir.empty() && chdir(previous_dir.c_str()) != 0) ADD_FAILURE() << "chdir back failed";
  if (!work_dir.empty()) remove_tree(work_dir);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// True for a directory as well as for a plain file.
bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
