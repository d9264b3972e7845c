#include "shell/game.h"

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/zone.h"
#include "model/world.h"
#include "persist/file_password.h"
#include "persist/safe_write.h"
#include "persist/slots.h"
#include "persist/world_key.h"
#include "shell/help.h"
#include "shell/title.h"
#include "media/input.h"
#include "media/platform.h"
#include "shell/playfield.h"
#include "shell/present.h"
#include "media/resources.h"
#include "media/settings.h"
#include "media/sound.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "worldgen/zone_switch.h"

std::atomic<bool> game_playing{false};
std::atomic<bool> in_help{false};
std::atomic<bool> play_begun{false};
std::atomic<bool> quit_signalled{false};

bool slow_motion = false;
int autorun_mode = 0;
bool autorun_tap = false;
int autorun_timer[4] = {};
int quick_etu[quick_etu_keys] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int offset[24] = {-1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6, 6,
                  -7, 7, -8, 8, -9, 9, -10, 10, -11, 11, -12, 12};

namespace {

// Set once Quit has begun to save: a second switch-out must not end the
// process between the zone file and the slot files.
std::atomic<bool> quitting{false};

void on_quit_signal(int) {
  quit_signalled = true;
  in_help = false;
}

// Replaces the library's own handlers, which would end the process at once.
void catch_quit_signals() {
  struct sigaction action = {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a file being written goes on undisturbed
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

// A start-up failure the player must read: to the terminal and, where the
// platform has one, a message box. Then the process ends with `code`.
[[noreturn]] void fail_start(const std::string& text, int code) {
  fprintf(stderr, "2871: %s\n", text.c_str());
  allegro_message("%s\n", text.c_str());
  exit(code);
}

// The library starts only with an X display; it gives no reason when there
// is none, so the message names the one thing to check.
void report_no_display() {
  const char* display = getenv("DISPLAY");
  if (!display || !*display) {
    fprintf(stderr,
            "2871: no display to open the game's window on: DISPLAY is not set.\n"
            "Start the game from a graphical desktop session.\n");
  } else {
    fprintf(stderr, "2871: cannot open the game's window on the display DISPLAY=%s: %s\n",
            display, *allegro_error ? allegro_error : "is an X server running there, open to you?");
  }
}

// gamedata/ must exist and take files; anything else is a clear failure.
void make_gamedata_dir() {
  if (mkdir("gamedata", 0755) != 0 && errno != EEXIST)
    fail_start(std::string("Cannot create the folder gamedata/: ") + strerror(errno), 1);
  struct stat st;
  if (stat("gamedata", &st) != 0 || !S_ISDIR(st.st_mode))
    fail_start("gamedata/ exists but is not a folder: the game keeps its world there.", 1);
  if (access("gamedata", W_OK | X_OK) != 0)
    fail_start("The folder gamedata/ cannot be written: " + std::string(strerror(errno)), 1);
}

void read_world_key_or_fail(std::string& key) {
  switch (load_or_create_world_key(key)) {
    case WorldKeyStatus::loaded:
    case WorldKeyStatus::created:
      return;
    case WorldKeyStatus::unreadable:
      fail_start(std::string(WORLD_KEY_FILE) +
                     " exists but cannot be read.\n"
                     "It holds the key of every saved zone, so it was left untouched.\n"
                     "Move it away to start a new world.",
                 1);
    case WorldKeyStatus::unwritable:
      fail_start(std::string("Cannot write ") + WORLD_KEY_FILE +
                     ": is the disk full or the folder read-only?",
                 1);
  }
}


void draw_status_labels() {
  const int c = C_Dark_Green;
  textout_ex(buffer, font2871, "(T)arget", 760, 405, c, text_background);
  textout_ex(buffer, font2871, "(I)nventory", 760, 415, c, text_background);
  textout_ex(buffer, font2871, "(L)ocator", 760, 425, c, text_background);
  textout_ex(buffer, font2871, "(S)kills", 760, 435, c, text_background);
  textout_ex(buffer, font2871, "(E)ffects", 760, 445, c, text_background);
  textout_ex(buffer, font2871, "(Q)uest", 760, 455, c, text_background);
  textout_ex(buffer, smallfont, "(F1)HELP (Z)SLOW-MO:", 755, 470, c, text_background);
  vline(buffer, 855, 405, 475, 0xffff);
}

// The arrow of direction d (1 up, 2 down, 3 left, 4 right) and its step.
const int arrow_key[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
const int step_x[4] = {0, 0, -1, 1};
const int step_y[4] = {-1, 1, 0, 0};

bool any_arrow_down() {
  return key[KEY_UP] || key[KEY_DOWN] || key[KEY_LEFT] || key[KEY_RIGHT];
}

}  // namespace

int run_game() {
  srand(time(nullptr));
  use_8bit_text();
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
    report_no_display();
    return 1;
  }
  install_keyboard();
  install_timer();
  install_mouse();

  set_color_depth(16);
  request_refresh_rate(60);
  if (!set_game_graphics_mode()) {
    allegro_message("Could not set graphics mode!");
    exit(-3);
  }
  set_window_title("2871");
  set_close_button_callback(force_quit);  // the window's close button: as ESC
  install_game_sound();
  catch_quit_signals();
  use_c_numbers();  // the X11 driver has put the user's locale in force
  RRATE = frames_per_second_from(get_refresh_rate());
  start_frame_counter(RRATE);

  text_background = -1;
  make_gamedata_dir();

  std::string world_key;
  read_world_key_or_fail(world_key);

  if (!load_game_datafile(DATAFILE_NAME))
    fail_start(std::string("Cannot load the game datafile ") + DATAFILE_NAME +
                   ":\nit is missing, damaged or not this game's.\n"
                   "It must stand in the folder the game is started from.",
               1);

  set_file_password(world_key.c_str());
  load_waypoint_file();

  set_display_switch_mode(SWITCH_BACKGROUND);
  set_display_switch_callback(SWITCH_OUT, force_quit);

  if (!create_back_buffer()) exit(-2);
  make_colours();
  player = new ACTOR();

  for (int i = 0; i <= 33; ++i) downkey[i] = false;
  for (int& q : quick_etu) q = no_shortcut;
  for (int& t : autorun_timer) t = 0;

  title_screen();
  begin_play();

  if (key[KEY_ESC] || quit_signalled) Quit();
  while (true) {
    unsigned int count = main_loop_pass();
    throttle(count);
    if (key[KEY_ESC] || !game_playing || quit_signalled) break;
  }
  Quit();
}

void begin_play() {
  text_background = 0;
  draw_status_labels();
  player->target.set_actor(player);
  show_map(locator_zone_x, locator_zone_y, locator_zone_z, locator_x, locator_y);
  for (int s = 0; s <= 17; ++s) {
    ITEM* it = player->inventory[s];
    if (it && !it->plain && it->active && it->slot_letter == slot_device) ++player_devices_active;
  }
  game_playing = true;
  play_begun = true;
  player->sessions += 1;
  begin_age_ticks = player->age_ticks;
}

unsigned int main_loop_pass() {
  unsigned int count = frame_counter;
  acquire_bitmap(buffer);
  player->zone->draw_zone(buffer, player, count);
  display_status();
  place_mouse();
  buffer_to_screen();
  release_bitmap(buffer);
  handle_death();
  handle_slow_motion();
  handle_walking();
  handle_quick_etus();
  handle_targeting_and_help();
  return count;
}

void handle_death() {
  if (player->goal_x != goal_dead) return;
  float m = max_health(player);
  player->target.set_nothing();
  player->hp = 0.15f * m;
  autorun_mode = 0;
  if (player->hp < 1) player->hp = 1;
  show_map(player->zone->zone_x, player->zone->zone_y, player->zone->zone_z, player->x, player->y);
  locator_string = "Corpse Location";
  player->goal_x = 0;
  add_message("CORPSE SHOWN IN LOCATOR", 0xffff);
  player->teleport(player_spawn_x, player_spawn_y, 50000, 40, 25, true);
}

void handle_slow_motion() {
  if (!key[KEY_Z]) {
    downkey[25] = false;
    return;
  }
  if (downkey[25]) return;
  downkey[25] = true;
  slow_motion = !slow_motion;
  // The screen at once, and the back buffer so the next full frame keeps it.
  print_slow_motion_state(screen, SLOW_MOTION_LABEL_X);
  print_slow_motion_state(buffer, DRAW_X + SLOW_MOTION_LABEL_X);
  if (slow_motion && option_sndfx) play_game_sample(snd_hide, 60, 128, 300);
}

void handle_walking() {
  for (int& t : autorun_timer)
    if (t > 0) --t;

  int d = 0;
  for (int i = 0; i < 4 && d == 0; ++i)
    if (key[arrow_key[i]] || autorun_mode == i + 1) d = i + 1;

  if (d == 0) {
    autorun_tap = false;
    player->dir_x = player->dir_y = 0;
    if (player->visibility > 0) player->visibility = std::max(1, int(eff_value(player, stat_hiding)));
    return;
  }

  const int i = d - 1;
  if (!(autorun_tap && autorun_mode == 0)) {
    if (!key[arrow_key[i]]) autorun_tap = false;
    if (autorun_timer[i] > 0) {
      autorun_mode = d;
      for (int& t : autorun_timer) t = 0;
      autorun_tap = true;
    } else if (autorun_mode == 0) {
      for (int& t : autorun_timer) t = 0;
      autorun_timer[i] = 30;
      autorun_tap = true;
    } else if (!autorun_tap && any_arrow_down()) {
      autorun_mode = 0;
    }
  }
  int r = player->walk(step_x[i], step_y[i]);
  if (r == -1) autorun_mode = 0;
  player->dir_x = step_x[i];
  player->dir_y = step_y[i];
  if (player->visibility > 0) player->visibility = std::max(1, int(eff_value(player, stat_sneaking)));
}

void handle_quick_etus() {
  // Shift with F2 ... F12 binds a shortcut in the inventory panel instead.
  if (key[KEY_LSHIFT] || key[KEY_RSHIFT]) return;
  int e = -1;
  for (int k = 0; k < 11 && e < 0; ++k)
    if (key[KEY_F2 + k]) e = k;
  if (e < 0) {
    downkey[33] = false;
    return;
  }
  if (downkey[33]) return;
  downkey[33] = true;
  if (quick_etu[e] == no_shortcut) {
    add_message("ETU SHORTCUT NOT ASSIGNED", 0xffff);
    return;
  }
  int s = quick_etu[e];
  ITEM* it = player->inventory[s];
  if (!it || !it->effect) {
    add_message("ETU SHORTCUT NOT ASSIGNED", 0xffff);
    quick_etu[e] = no_shortcut;
    return;
  }
  player->use_etu(s, nullptr);
}

namespace {

// A new target from the keyboard ends trading, as a mouse selection does:
// a ware being browsed must not stay buyable once the target is elsewhere.
void end_trading_for_new_target() {
  player_trading = false;
  stack_object = 1;
}

}  // namespace

void handle_targeting_and_help() {
  if (targetting_what != 0) {
    if (set_target_to.actor) player->target.set_actor(set_target_to.actor);
    else if (set_target_to.item) player->target.set_item(set_target_to.item);
    else player->target.set_nothing();
    end_trading_for_new_target();
    targetting_what = 0;
    return;
  }
  struct Request { int key; int what; };
  static const Request requests[] = {{KEY_ENTER, 0}, {KEY_J, 1}, {KEY_K, 2}, {KEY_W, 4}, {KEY_Y, 3}};
  for (const Request& r : requests) {
    if (!key[r.key]) continue;
    if (downkey[30]) return;
    downkey[30] = true;
    if (r.key == KEY_ENTER) {
      player->target.set_actor(player);
      end_trading_for_new_target();
      return;
    }
    targetting_what = r.what;
    if (r.what == 3) stack_object = 1;
    set_target_to.set_nothing();
    return;
  }
  if (key[KEY_F1]) help_screens();
  else downkey[30] = false;
}

void throttle(unsigned int count) { wait_for_next_frame(count); }

void Quit() {
  quitting = true;
  ZONE* zone = player->zone;
  zone->last_visit = player->age_ticks;
  zone->save_zone(false, false);
  save_player_slot(Playing_Slot);
  destroy_bitmap(buffer);
  buffer = nullptr;
  set_file_password(nullptr);
  // Everything is saved: a late signal must not turn the 0 into a kill, also
  // not once the library has put back the handlers it found at start-up (its
  // own threads block every signal).
  sigset_t quit_signals;
  sigemptyset(&quit_signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&quit_signals, s);
  pthread_sigmask(SIG_BLOCK, &quit_signals, nullptr);
  allegro_exit();
  exit(0);
}

void force_quit() {
  if (quitting) return;  // Quit saves and ends the process itself
  if (!play_begun) {
    // Nothing of play to save; only a file being written must be finished.
    wait_for_file_writes();
    _exit(0);
  }
  game_playing = false;
  in_help = false;
}
