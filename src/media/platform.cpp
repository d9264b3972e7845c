#include "media/platform.h"

#include <allegro.h>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <mutex>

int RRATE = 60;
std::atomic<unsigned int> frame_counter{0};

namespace {
// The main loop sleeps on this until the timer raises the counter.
std::mutex frame_mutex;
std::condition_variable frame_raised;
}  // namespace

void use_8bit_text() { set_uformat(U_ASCII); }

void use_c_numbers() { setlocale(LC_NUMERIC, "C"); }

static void raise_frame_counter() {
  {
    // Raised under the lock, so a waiter that has just found the old value
    // cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(frame_mutex);
    frame_counter.fetch_add(1);
  }
  frame_raised.notify_all();
}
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

void wait_for_next_frame(unsigned int count) {
  std::unique_lock<std::mutex> lock(frame_mutex);
  // The time limit only guards against a timer that stops: a frame is due
  // every few tens of milliseconds.
  while (frame_counter.load() == count)
    frame_raised.wait_for(lock, std::chrono::milliseconds(100));
}
