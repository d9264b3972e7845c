// The soak: plays the real main loop headless (no system driver, memory
// bitmaps) for many scripted frames, the frame counter written once a pass,
// random keys held in key[] and random clicks in mouse_*, with a zone switch
// every few frames among a small patch of the world (so that zones are both
// generated and read back). Built normally it also checks that the resident
// set stays flat over the zone switches; under the sanitizers any report
// ends the process. Reports the frame-time percentiles of the passes.
//
//   soak [frames] [switch every N frames] [seed]
//
// Exit code 0 when the run ends and the resident set of the second half of
// the switches grew by at most 5 % (checked once there are 200 switches, and
// not under AddressSanitizer, whose quarantine holds on to freed memory).
#include <allegro.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/playfield.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool under_address_sanitizer = true;
#else
const bool under_address_sanitizer = false;
#endif
#else
const bool under_address_sanitizer = false;
#endif

// Keys a player may hold: every letter, digit and arrow, space, tab, enter,
// backspace. Not ESC (it quits) nor F1 (help waits for a running timer).
std::vector<int> soak_keys() {
  std::vector<int> keys;
  for (int k = KEY_A; k <= KEY_Z; ++k) keys.push_back(k);
  for (int k = KEY_0; k <= KEY_9; ++k) keys.push_back(k);
  for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_TAB, KEY_ENTER,
                KEY_BACKSPACE, KEY_LSHIFT, KEY_LCONTROL})
    keys.push_back(k);
  return keys;
}

long resident_kb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void on_alarm(int) {
  static const char text[] = "soak: a pass has not returned in 30 seconds\n";
  if (write(2, text, sizeof text - 1) < 0) {}
  std::abort();
}

void switch_zone() {
  const int x = start_zone_coordinate - 2 + rand() % 5;
  const int y = start_zone_coordinate - 2 + rand() % 5;
  const int z = start_zone_coordinate - (rand() % 4 == 0 ? 1 : 0);
  ZONE* zone = player->zone;
  zone->request_zone(player, x, y, z, false, true);
  place_arrival(player, zone, rand() % 78 + 1, rand() % 48 + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 100000;
  const long switch_every = argc > 2 ? std::max(1L, std::atol(argv[2])) : 100;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 2871;

  start_headless_allegro();
  if (!datafile_loaded()) {
    std::fprintf(stderr, "soak: the datafile did not load\n");
    return 2;
  }
  char dir[] = "/tmp/game2871-soak-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 2;
  mkdir("gamedata", 0755);
  if (!create_back_buffer()) return 2;
  reset_playfield_state();
  option_music = option_sndfx = false;
  std::memset(const_cast<char*>(key), 0, KEY_MAX);
  srand(seed);

  player = new ACTOR();
  player->name = "Soak";
  reset_character_globals();
  ZONE* zone = new ZONE();
  player->zone = zone;
  zone->request_zone(player, start_zone_coordinate, start_zone_coordinate, start_zone_coordinate, true,
                     false);
  place_arrival(player, zone, start_cell_x, start_cell_y);
  begin_play();
  std::signal(SIGALRM, on_alarm);

  const std::vector<int> keys = soak_keys();
  std::vector<double> pass_us;
  pass_us.reserve(frames);
  std::vector<long> rss_after_switch;
  unsigned int count = 0;
  for (long f = 0; f < frames; ++f) {
    // Each pass a few keys change: held keys stay down for a while, as a
    // player's do, and now and then the mouse clicks somewhere.
    for (int k = 0; k < 2; ++k) {
      const int which = keys[rand() % keys.size()];
      key[which] = rand() % 3 == 0;
    }
    if (rand() % 8 == 0) {
      mouse_x = rand() % 640;  // no graphics driver: SCREEN_W is 0
      mouse_y = rand() % 480;
      mouse_b = rand() % 4 == 0 ? 2 : 1;
    } else {
      mouse_b = 0;
    }
    frame_counter = ++count;
    alarm(30);
    const auto t0 = std::chrono::steady_clock::now();
    main_loop_pass();
    const auto t1 = std::chrono::steady_clock::now();
    pass_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (!game_playing) game_playing = true;  // a switch-out would have ended play
    if ((f + 1) % switch_every == 0) {
      switch_zone();
      rss_after_switch.push_back(resident_kb());
    }
  }
  alarm(0);

  std::vector<double> sorted = pass_us;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  std::printf("soak: %ld frames, %zu zone switches\n", frames, rss_after_switch.size());
  std::printf("frame time: median %.0f us, 99th %.0f us, worst %.0f us\n", at(0.5), at(0.99),
              sorted.empty() ? 0.0 : sorted.back());
  int status = 0;
  if (rss_after_switch.size() >= 200) {
    // The first half visits the patch's zones for the first time; from its
    // end on every zone is read back and the resident set must stay flat.
    const long middle = rss_after_switch[rss_after_switch.size() / 2];
    const long last = rss_after_switch.back();
    const long first = rss_after_switch.front();
    const long tenth = rss_after_switch[rss_after_switch.size() / 10];
    std::printf("resident set: %ld kB after the first switch, %ld kB after a tenth, %ld kB at the middle, "
                "%ld kB at the end (%+.1f %% over the second half)\n",
                first, tenth, middle, last, 100.0 * (last - middle) / middle);
    if (under_address_sanitizer) {
      std::printf("(not judged under AddressSanitizer: its quarantine keeps freed memory)\n");
    } else if (last > middle + middle / 20) {
      std::printf("soak: the resident set grew by more than 5 %% over the second half\n");
      status = 1;
    }
  }
  std::string cmd = std::string("rm -rf '") + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  std::fflush(stdout);
  std::_Exit(status);  // the world stays as played: nothing to tear down
}
