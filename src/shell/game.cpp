#include "shell/game.h"

#include <allegro.h>
#include <cstdlib>

#include "shell/platform.h"

int run_game() {
  use_8bit_text();
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return 1;
  install_keyboard();
  install_timer();
  install_mouse();
  use_c_numbers();
  set_color_depth(16);
  request_refresh_rate(60);
  if (!set_game_graphics_mode()) {
    allegro_message("Could not set graphics mode!");
    exit(-3);
  }
  RRATE = frames_per_second_from(get_refresh_rate());
  start_frame_counter(RRATE);
  while (!key[KEY_ESC]) {
    unsigned int count = frame_counter;
    while (count == frame_counter) yield_time_slice();
  }
  return 0;
}
