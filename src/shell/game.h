// Start-up, the main loop and quitting, and the globals they own: whether the game is playing, and the main loop's own state (slow motion,
// autorun, quick-ETU bindings, the search offsets).
#pragma once

#include <atomic>

#include "model/upcalls.h"  // quick_etu, no_shortcut, autorun_mode (0 none, 1 up, 2 down, 3 left, 4 right)
#include "persist/slots.h"  // begin_age_ticks


// The main loop and the help loop run while these are set; the display-switch
// callback clears them from the library's own thread, hence atomic.
extern std::atomic<bool> game_playing;
extern std::atomic<bool> in_help;
// Set once play has begun: from then on every switch-out stops the loops so
// that Quit saves, however often the library calls back.
extern std::atomic<bool> play_begun;

// Set by SIGTERM, SIGINT or SIGHUP: the main loop saves and quits at the end
// of its pass, as after ESC, and the front-end screens end as on ESC. A
// signal during a save only sets it again, so the save is never cut short.
extern std::atomic<bool> quit_signalled;

extern bool slow_motion;
extern bool autorun_tap;          // an arrow is held since its first press
extern int autorun_timer[4];      // double-tap windows in frames: up, down, left, right

extern int offset[24];            // search offsets -1, 1, -2, 2, ..., -12, 12

// Starts the game and runs it; ends the process through exit().
int run_game();

// Start-up's last steps before the loop: the labels, the target, the locator,
// the device count, the session count. Leaves game_playing set.
void begin_play();

// One pass of the main loop up to (not including) the wait for the next frame.
// Reads the frame counter once; the scan runs at that count and it is
// returned for the wait.
unsigned int main_loop_pass();

// The main loop's own keys, in pass order (each is part of main_loop_pass).
void handle_death();
void handle_slow_motion();
void handle_walking();
void handle_quick_etus();
void handle_targeting_and_help();

// Waits until the frame counter differs from `count`.
void throttle(unsigned int count);

// Saves the zone and the slot and ends the process with code 0.
[[noreturn]] void Quit();

// The display-switch callback and the window's close button: before play ends
// the process at once, during play stops the loops so that Quit saves. (The
// signals SIGTERM, SIGINT and SIGHUP end the main loop the same way.)
void force_quit();
