// Save slots for tests of the slot files and the front-end screens: a fresh
// gamedata/, a back buffer to draw previews into, the world clock and the
// per-character globals at their start values, and a way to put a character
// of a given age, play time and place into a slot as the game saves one.
#pragma once

#include <allegro.h>
#include <string>

#include "support/headless.h"

class ACTOR;

struct SlotCharacter {
  std::string name = "Saved";
  int age_ticks = 0;
  int play_ticks = 0;
  int night_timer = 350;
  int zone_x = 50000, zone_y = 50000, zone_z = 50000;
  int x = 40, y = 25;
  int level = 1;
};

class SlotTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Saves `c` into `slot` with save_player_slot, from an actor of its own
  // standing in an open zone at c's address that is saved too (so that a
  // full load finds it instead of generating one). `player` is as before.
  void save_character(int slot, const SlotCharacter& c);

  // Releases `player` with the zone he stands in, if any.
  static void release_player();

  BITMAP* previous_buffer = nullptr;
};

// The pixels of `text` written at (x, y) of `bitmap` in `font` show in
// `colour` (the pixels between the letters are not compared).
bool text_shown(BITMAP* bitmap, FONT* font, int x, int y, const std::string& text, int colour);
