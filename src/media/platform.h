// What this game needs from the machine beneath it, settled once: the frame
// counter that paces the main loop, 8-bit text, "C" numbers, the graphics mode.
// Owns the globals `frame_counter` and `RRATE`.
#pragma once

#include <atomic>

// Passes (game ticks) per second. Set at start-up from the refresh rate the
// library reports, 60 when it reports 0.
extern int RRATE;

// The counter the game paces itself and its once-per-second rules by. The
// library's timer thread raises it RRATE times a second; headless tests write
// it directly. A pass reads it once and hands that value to all it runs.
extern std::atomic<unsigned int> frame_counter;

// Text is 8-bit: a byte of 128 or more is that glyph of the game font.
// Must be called before the library starts.
void use_8bit_text();

// The library sets the user's locale under X11; files need "%f" with a point.
void use_c_numbers();

// Installs the timer that raises `frame_counter` RRATE times a second.
void start_frame_counter(int per_second);

// RRATE from the library's reported refresh rate (0 means unknown: 60).
int frames_per_second_from(int reported_refresh_rate);

// Asks for a 640 by 480 window first and only then for any 640 by 480 mode,
// so that the desktop's resolution is left alone. Returns false on failure.
bool set_game_graphics_mode();

// Sleeps until frame_counter differs from `count`: woken by the timer when the
// next frame is due, not polling (needs the timer: never called headless).
void wait_for_next_frame(unsigned int count);
