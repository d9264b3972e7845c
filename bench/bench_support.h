// What the benchmarks share: the game library started headless the way the
// tests start it, and a private gamedata/ folder that never touches the
// user's and is removed when the program ends.
#pragma once

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "media/platform.h"
#include "media/resources.h"

// No system driver, 16-bit colour with X11's channel shifts, a 640 by 480
// memory screen, the built datafile (the library's font when it is missing),
// the colours, 60 frames a second. Once per program.
inline void start_headless_library() {
  static bool started = false;
  if (started) return;
  started = true;
  use_8bit_text();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  screen = create_bitmap(640, 480);
  if (!load_game_datafile(GAME_DATAFILE_PATH)) font2871 = smallfont = font;
  make_colours();
  RRATE = 60;
}

// Moves into a fresh folder /tmp/<name>-XXXXXX holding gamedata/.
inline void use_private_gamedata(const char* name) {
  static std::string dir;
  if (!dir.empty()) return;
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) std::abort();
  dir = pattern;
  mkdir("gamedata", 0755);
  atexit([] {
    const int rc = std::system(("rm -rf '" + dir + "'").c_str());
    (void)rc;
  });
}

// Every zone, stub, rating and slot file of the private world gone.
inline void forget_world() {
  const int rc = std::system("rm -f gamedata/*.dat");
  (void)rc;
}
