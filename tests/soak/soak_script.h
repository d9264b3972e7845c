// The soak's script, shared by the soak program and its benchmark: a player
// in the start zone of a fresh world, a pass of the real main loop with a few
// random keys changed and now and then a click, and a zone switch among a
// small patch of the world (so that zones are both generated and read back).
// Draws through rand(); the caller seeds it. Header only, so that the
// benchmark needs nothing of the test support.
#pragma once

#include <allegro.h>
#include <cstring>
#include <vector>

#include "media/platform.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/game.h"

// Keys a player may hold: every letter, digit and arrow, space, tab, enter,
// backspace, shift and control. Not ESC (it quits) nor F1 (help waits for a
// running timer).
inline std::vector<int> soak_keys() {
  std::vector<int> keys;
  for (int k = KEY_A; k <= KEY_Z; ++k) keys.push_back(k);
  for (int k = KEY_0; k <= KEY_9; ++k) keys.push_back(k);
  for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_TAB, KEY_ENTER,
                KEY_BACKSPACE, KEY_LSHIFT, KEY_LCONTROL})
    keys.push_back(k);
  return keys;
}

// The player enters the start zone of the world in the current folder's
// gamedata/ (which must exist) and play begins, without music or sounds.
inline void begin_soak_play() {
  option_music = option_sndfx = false;
  std::memset(const_cast<char*>(key), 0, KEY_MAX);
  player = new ACTOR();
  player->name = "Soak";
  reset_character_globals();
  ZONE* zone = new ZONE();
  player->zone = zone;
  zone->request_zone(player, start_zone_coordinate, start_zone_coordinate, start_zone_coordinate, true,
                     false);
  place_arrival(player, zone, start_cell_x, start_cell_y);
  begin_play();
}

// Each pass a few keys change: held keys stay down for a while, as a
// player's do, and now and then the mouse clicks somewhere. Then the frame
// counter moves on by one.
inline void script_soak_input(const std::vector<int>& keys, unsigned int& count) {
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
}

// One pass of the main loop; play goes on even where a switch-out ended it.
inline void soak_pass() {
  main_loop_pass();
  if (!game_playing) game_playing = true;
}

// To one of 25 surface zones around the start, or (one time in four) the
// cave level below them, onto a random inner cell.
inline void soak_switch_zone() {
  const int x = start_zone_coordinate - 2 + rand() % 5;
  const int y = start_zone_coordinate - 2 + rand() % 5;
  const int z = start_zone_coordinate - (rand() % 4 == 0 ? 1 : 0);
  ZONE* zone = player->zone;
  zone->request_zone(player, x, y, z, false, true);
  place_arrival(player, zone, rand() % 78 + 1, rand() % 48 + 1);
}
