#include "media/platform.h"

#include <allegro.h>
#include <clocale>

int RRATE = 60;
volatile unsigned int frame_counter = 0;

void use_8bit_text() { set_uformat(U_ASCII); }

void use_c_numbers() { setlocale(LC_NUMERIC, "C"); }

static void raise_frame_counter() { frame_counter = frame_counter + 1; }
END_OF_STATIC_FUNCTION(raise_frame_counter)

void start_frame_counter(int per_second) {
  LOCK_VARIABLE(frame_counter);
  LOCK_FUNCTION(raise_frame_counter);
  install_int_ex(raise_frame_counter, BPS_TO_TIMER(per_second));
}

int frames_per_second_from(int reported_refresh_rate) {
  return reported_refresh_rate == 0 ? 60 : reported_refresh_rate;
}

bool set_game_graphics_mode() {
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) == 0) return true;
  return set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) == 0;
}

// A short sleep rather than a bare yield: waiting for the next frame must not
// keep a processor busy.
void yield_time_slice() { rest(1); }
