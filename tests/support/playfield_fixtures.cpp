/*
 * Puts the play field's globals into a known state, builds a scene around the player and compares
 * drawn pixels with a reference. SetUp resets the globals before it builds the zone and the hero;
 * a test then scans with pass or settled_pass and looks at cells, messages or the dirty rectangle.
 * TearDown resets the globals again, so that one test's state does not reach the next.
 */
#include "support/playfield_fixtures.h"

#include "model/messages.h"
#include "model/movement.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/help.h"
#include "media/platform.h"
#include "shell/playfield.h"
#include "media/resources.h"
#include "media/sound.h"
#include "statusbar/status.h"
#include "worldgen/zone_switch.h"

void reset_playfield_state() {
  for (int c = 0; c < zone_width; c++)
    for (int r = 0; r < zone_height; r++) {
      past[c][r] = DrawnGlyph{0, 0};
      past_indicator[c][r] = -1;
    }
  for (int i = 0; i < 2; i++) {
    // These four values mark an untouched dirty rectangle. settled_pass writes the same ones and
    // nothing_drawn compares with them, so all three places must change together.
    UBX[i] = DRAW_X;
    UBY[i] = BUFFER_H;
    LBX[i] = 0;
    LBY[i] = 0;
  }
  eyesight_check = 0;
  ind_cnt = 0;
  targetting_what = target_none;
  set_target_to.set_nothing();
  // The same cell, (40, 25), on which SetUp puts the hero.
  q_target_x = 40;
  q_target_y = 25;
  good_etu = bad_etu = false;
  night_timer = 350;
  BRIGHTNESS = 1.0f;
  slow_motion = false;
  RRATE = 60;
  Playing_Slot = 0;
  option_music = option_sndfx = true;
  fight_music_playing = false;
  previous_music = nullptr;
  last_music_call = nullptr;
  for (MESSAGE& m : msg) m = MESSAGE();
  current_message = 0;
  last_message.clear();
  last_message_number = 0;
  selected_object = -1;
  object_view = -1;
  player_trading = false;
  autorun_mode = 0;
  // The pointers are dropped, not deleted: an actor still being carried must be freed elsewhere.
  for (ACTOR*& m : carry_mob) m = nullptr;
  last_zone_request = ZoneRequest();
  zone_requests = 0;
}

bool message_shown(const std::string& text, int colour) {
  for (const MESSAGE& m : msg)
    if (m.text == text && m.timer > 0 && m.color == colour) return true;
  return false;
}

int message_rows_with(const std::string& text) {
  int n = 0;
  for (const MESSAGE& m : msg) n += m.text == text && m.timer > 0;
  return n;
}

bool same_pixels(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h) {
  // getpixel gives -1 outside a bitmap, so where both rectangles run over an edge the pixels count
  // as equal.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y)) return false;
  return true;
}

namespace {

// The caller owns the bitmap and must destroy it.
BITMAP* reference_cell(int glyph, int colour) {
  BITMAP* cell = create_bitmap(CELL_PX, CELL_PX);
  clear_to_color(cell, 0);
  // One byte is one glyph because the harness selects 8-bit text; under UTF-8 a code above 127
  // would not stand alone.
  char text[2] = {static_cast<char>(glyph), 0};
  textout_ex(cell, font2871, text, 0, 0, colour, 0);
  return cell;
}

}  // namespace

bool cell_shows(BITMAP* bitmap, int c, int r, int glyph, int colour) {
  BITMAP* cell = reference_cell(glyph, colour);
  // With 8-pixel cells, cell (2, 3) starts at x = DRAW_X + 16, y = 24.
  bool same = same_pixels(bitmap, DRAW_X + CELL_PX * c, CELL_PX * r, cell, 0, 0, CELL_PX, CELL_PX);
  destroy_bitmap(cell);
  return same;
}

bool cell_shows_outlined(BITMAP* bitmap, int c, int r, int glyph, int colour, int outline) {
  BITMAP* cell = reference_cell(glyph, colour);
  // Drawn after the glyph, as the outline covers any glyph pixels on the border. rect includes
  // both corners, hence CELL_PX - 1.
  rect(cell, 0, 0, CELL_PX - 1, CELL_PX - 1, outline);
  bool same = same_pixels(bitmap, DRAW_X + CELL_PX * c, CELL_PX * r, cell, 0, 0, CELL_PX, CELL_PX);
  destroy_bitmap(cell);
  return same;
}

void PlayfieldTest::SetUp() {
  HeadlessTest::SetUp();
  // Without the built datafile the library's own 8 by 8 font stands in.
  if (!font2871) font2871 = font;
  if (!smallfont) smallfont = font;
  reset_playfield_state();
  bmp = create_bitmap(BUFFER_W, BUFFER_H);
  clear_to_color(bmp, 0);
  // The rules draw their attack and transfer lines into the back buffer.
  if (!buffer) {
    // Made when no buffer exists yet and kept for later tests; TearDown does not free it.
    ASSERT_TRUE(create_back_buffer());
  }
  clear_to_color(buffer, 0);
  clear_to_color(screen, 0);
  zone = make_open_zone();
  hero = put_actor(zone.get(), 40, 25, "HERO");
  player = hero;
}

void PlayfieldTest::TearDown() {
  // The zone releases the hero with the other actors while he stands in it;
  // one taken off the map (a zone reset skips the player) goes by hand.
  const bool on_map = hero && hero->x >= 0 && hero->x < zone_width && hero->y >= 0 &&
                      hero->y < zone_height && zone->pos[hero->x][hero->y].things[0].actor == hero;
  // Cleared before the zone goes, so that its teardown does not pass over the hero as the player.
  // The map check had to come earlier, while zone and hero both still exist.
  player = nullptr;
  zone.reset();
  if (!on_map) delete hero;
  hero = nullptr;
  destroy_bitmap(bmp);
  reset_playfield_state();
  HeadlessTest::TearDown();
}

void PlayfieldTest::pass(unsigned int frame) {
  // The global and the argument get the same number, so code that reads either one sees the same
  // frame.
  frame_counter = frame;
  zone->draw_zone(bmp, hero, frame);
}

void PlayfieldTest::settled_pass(unsigned int frame) {
  pass(frame);
  zone->redraw = 0;
  UBX[0] = DRAW_X;
  UBY[0] = BUFFER_H;
  LBX[0] = 0;
  LBY[0] = 0;
}

bool PlayfieldTest::nothing_drawn() const {
  return UBX[0] == DRAW_X && UBY[0] == BUFFER_H && LBX[0] == 0 && LBY[0] == 0;
}
