/*
 * Gives each slot test an empty gamedata/, a back buffer of its own and a bare player, and writes
 * characters to slots through the game's own save functions. Those functions read globals such as
 * `player` and `night_timer`, so saving a character means swapping them in for a moment. TearDown
 * releases the player and his zone, then puts the old buffer back.
 */
#include "support/slot_fixtures.h"

#include <sys/stat.h>

#include "media/resources.h"
#include "model/actor.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "support/builders.h"
#include "support/playfield_fixtures.h"

void SlotTest::SetUp() {
  HeadlessTest::SetUp();
  mkdir("gamedata", 0755);
  reset_playfield_state();
  // Set aside, not freed: other fixtures in the same program may have made it and still count on
  // it.
  previous_buffer = buffer;
  buffer = create_bitmap(BUFFER_W, BUFFER_H);
  clear_bitmap(buffer);
  top_age_ticks = 0;
  begin_age_ticks = 0;
  reset_character_globals();
  last_town_zone_x = last_town_zone_y = 50000;
  player = new ACTOR;
}

void SlotTest::TearDown() {
  release_player();
  destroy_bitmap(buffer);
  buffer = previous_buffer;
  reset_character_globals();
  top_age_ticks = begin_age_ticks = 0;
  HeadlessTest::TearDown();
}

void SlotTest::release_player() {
  if (!player) return;
  ZONE* zone = player->zone;
  if (zone) {
    POSITION* cell = cell_of(player);
    // The cell owns its actor, so he is taken out before the zone is deleted; otherwise the zone
    // would free him and the delete below would free him again.
    if (cell && cell->things[0].actor == player) cell->things[0].set_nothing();
    player->zone = nullptr;
    delete zone;
  }
  delete player;
  player = nullptr;
}

void SlotTest::save_character(int slot, const SlotCharacter& c) {
  ACTOR* held = player;
  std::unique_ptr<ZONE> zone = make_open_zone(c.zone_x, c.zone_y, c.zone_z);
  // On the stack and never put into a cell, so the zone's teardown does not try to delete him.
  // Declared after the zone, he is destroyed before it.
  ACTOR saved;
  player = &saved;
  saved.name = c.name;
  saved.age_ticks = c.age_ticks;
  saved.play_ticks = c.play_ticks;
  saved.level = c.level;
  saved.x = c.x;
  saved.y = c.y;
  saved.zone = zone.get();
  zone->save_zone(false, false);
  const int night = night_timer;
  night_timer = c.night_timer;
  begin_age_ticks = c.age_ticks;
  save_player_slot(slot);
  night_timer = night;
  // Set to 0 whatever it was before, unlike `night_timer` and `player`, which get their old values
  // back.
  begin_age_ticks = 0;
  player = held;
}

bool text_shown(BITMAP* bitmap, FONT* font, int x, int y, const std::string& text, int colour) {
  const int w = text_length(font, text.c_str()), h = text_height(font);
  BITMAP* alone = create_bitmap(w, h);
  clear_to_color(alone, 0);
  // A mask: wherever this bitmap is not 0, the real one must show `colour`. The mask's own colour
  // does not matter as long as it is not 0.
  textout_ex(alone, font, text.c_str(), 0, 0, 0xffff, -1);
  bool shown = w > 0;
  int lit = 0;
  for (int j = 0; j < h && shown; ++j)
    for (int i = 0; i < w && shown; ++i)
      if (getpixel(alone, i, j) != 0) {
        ++lit;
        if (getpixel(bitmap, x + i, y + j) != colour) shown = false;
      }
  destroy_bitmap(alone);
  // Without a lit pixel nothing was compared, so text made of blanks counts as not shown.
  return shown && lit > 0;
}
