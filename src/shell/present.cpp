#include "shell/present.h"

#include <allegro.h>
#include <cstdlib>

#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/thing.h"
#include "model/zone.h"
#include "model/world.h"
#include "shell/game.h"
#include "shell/playfield.h"
#include "media/resources.h"
#include "media/sound.h"
#include "statusbar/status.h"

bool draw_tick = false;
int MBX[2] = {0, 0};
int MBY[2] = {0, 0};
bool mouse_down = false;
int mouse_dbt = NO_DOUBLE_CLICK;
int mouse_old_x = 0;
int mouse_old_y = 0;
bool double_click[5] = {};
int object_type = OBJECT_ACTOR;

namespace {

// ---- Layout of the frame (screen coordinates) -------------------------------

const int REGION_W = 640;
const int REGION_H = 480;
const int STATUS_Y = 400;
const int STATUS_H = 80;
// The status parts refreshed every incremental frame; the strip between them
// (x 120 to 215), where the static mode labels stand, is left alone.
const int STATUS_LEFT_X = 0, STATUS_LEFT_W = 120;
const int STATUS_RIGHT_X = 216, STATUS_RIGHT_W = 424;

// Full frames repaint the slow-motion state and the effect indicator in both
// regions, so a zone switch shows them as they are now.

// Status-bar click areas.
const int MODE_LABELS_LEFT = 113, MODE_LABELS_RIGHT = 209;
const int LIST_LEFT = 211, LIST_RIGHT = 399;
const int LIST_SECOND_LEFT = 401;
const int LIST_TOP = 405;

struct ModeRow {
  int top, bottom;  // mouse_y, inclusive
  int mode;
  int range;        // 0: leave `range` as it is
};
const ModeRow mode_rows[] = {
    {405, 416, 0, 0},   // Target
    {417, 424, 1, 20},  // Inventory
    {425, 434, 2, 0},   // Locator
    {435, 444, 3, 0},   // Skills
    {445, 454, 1, 38},  // Effects
    {455, 464, 5, 0},   // Quest
};

// Click sounds tell the three kinds of selection apart; a list pick clicks
// like an actor.
const int CLICK_ACTOR = 1000, CLICK_ITEM = 1250, CLICK_CELL = 750;
const int CLICK_LIST = 1000;

// ---- Copies between the regions --------------------------------------------

// Copies the box (x, y, w, h) in region coordinates from the region of `src`
// starting at column src_left to the same place in the region of `dest`
// starting at dest_left. The box is clipped to the 640 by 480 region, so no
// copy ever reads from or writes into a neighbouring region (the margin, the
// locator map cache).
void copy_region_box(BITMAP* src, int src_left, BITMAP* dest, int dest_left, int x, int y, int w,
                     int h) {
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > REGION_W) w = REGION_W - x;
  if (y + h > REGION_H) h = REGION_H - y;
  if (w <= 0 || h <= 0) return;
  blit(src, dest, src_left + x, y, dest_left + x, y, w, h);
}

void reset_accumulated_rectangle() {
  UBX[0] = DRAW_X;
  UBY[0] = REGION_H;
  LBX[0] = 0;
  LBY[0] = 0;
}

void present_full_frame(ZONE* zone) {
  print_slow_motion_state(buffer, DRAW_X + SLOW_MOTION_LABEL_X);
  print_slow_motion_state(buffer, MIRROR_X + SLOW_MOTION_LABEL_X);
  print_effect_indicator(buffer, DRAW_X + EFFECT_LABEL_X, EFFECT_LABEL_Y, good_etu, bad_etu);
  print_effect_indicator(buffer, MIRROR_X + EFFECT_LABEL_X, EFFECT_LABEL_Y, good_etu, bad_etu);
  blit(buffer, screen, MIRROR_X, 0, 0, 0, REGION_W, REGION_H);
  blit(buffer, buffer, DRAW_X, 0, MIRROR_X, 0, REGION_W, REGION_H);
  zone->redraw -= 1;
  reset_accumulated_rectangle();
}

void present_incremental_frame() {
  // The presented rectangle, from drawing-region to region coordinates.
  int rx = UBX[1] - DRAW_X, ry = UBY[1];
  int rw = LBX[1] - UBX[1], rh = LBY[1] - UBY[1];

  copy_region_box(buffer, MIRROR_X, screen, 0, rx, ry, rw, rh);
  copy_region_box(buffer, MIRROR_X, screen, 0, STATUS_LEFT_X, STATUS_Y, STATUS_LEFT_W, STATUS_H);
  copy_region_box(buffer, MIRROR_X, screen, 0, STATUS_RIGHT_X, STATUS_Y, STATUS_RIGHT_W, STATUS_H);
  copy_region_box(buffer, MIRROR_X, screen, 0, MBX[0], MBY[0], CURSOR_SIZE, CURSOR_SIZE);
  copy_region_box(buffer, MIRROR_X, screen, 0, MBX[1], MBY[1], CURSOR_SIZE, CURSOR_SIZE);

  // Restoring the mirror wipes this frame's overlays.
  copy_region_box(buffer, DRAW_X, buffer, MIRROR_X, rx, ry, rw, rh);
  copy_region_box(buffer, DRAW_X, buffer, MIRROR_X, STATUS_LEFT_X, STATUS_Y, STATUS_LEFT_W, STATUS_H);
  copy_region_box(buffer, DRAW_X, buffer, MIRROR_X, STATUS_RIGHT_X, STATUS_Y, STATUS_RIGHT_W, STATUS_H);
  copy_region_box(buffer, DRAW_X, buffer, MIRROR_X, MBX[0], MBY[0], CURSOR_SIZE, CURSOR_SIZE);

  MBX[1] = MBX[0];
  MBY[1] = MBY[0];

  if (!draw_tick) {
    draw_tick = true;
    UBX[1] = UBX[0];
    UBY[1] = UBY[0];
    LBX[1] = LBX[0];
    LBY[1] = LBY[0];
    reset_accumulated_rectangle();
  } else {
    draw_tick = false;
  }
}

// ---- Mouse -------------------------------------------------------------------

void draw_cursor() {
  if (!data) return;
  BITMAP* cursor = static_cast<BITMAP*>(data[DAT_MOUSE_CURSOR].dat);
  // Clipped to the mirror region: at the right edge of the field the cursor
  // must not spill into the locator map cache.
  int cl, ct, cr, cb;
  get_clip_rect(buffer, &cl, &ct, &cr, &cb);
  set_clip_rect(buffer, MIRROR_X, 0, MIRROR_X + REGION_W - 1, REGION_H - 1);
  masked_blit(cursor, buffer, 0, 0, MBX[0] + MIRROR_X, MBY[0], CURSOR_SIZE, CURSOR_SIZE);
  set_clip_rect(buffer, cl, ct, cr, cb);
}

void end_selection() {
  player_trading = false;
  stack_object = 1;
}

void play_field_click(bool is_double_click) {
  int cx = static_cast<int>(MBX[0] * 0.125);
  int cy = static_cast<int>(MBY[0] * 0.125);
  ZONE* zone = player->zone;
  if (std::abs(cx - player->x) + std::abs(cy - player->y) >= player->eff_eyesight()) {
    player->target.set_nothing();
    end_selection();
    return;
  }

  THING& target = player->target;
  // An empty target answers cell (0, 0); it lies nowhere.
  bool on_target_cell = target.f_exists() && target.f_pos_x() == cx && target.f_pos_y() == cy;
  if (on_target_cell && !is_double_click) object_type = (object_type + 1) % 3;
  else object_type = OBJECT_ACTOR;

  POSITION& cell = zone->pos[cx][cy];
  THING& standing = cell.things[0];
  THING& lying = cell.things[1];

  if (standing.actor && !standing.unseen && object_type == OBJECT_ACTOR) {
    if (target.actor == standing.actor) return;
    player->attacking = false;
    target.set_actor(standing.actor);
    object_type = OBJECT_ACTOR;
    play_click_sound(CLICK_ACTOR);
    end_selection();
  } else if (lying.item && !lying.unseen && object_type <= OBJECT_ITEM) {
    if (target.item == lying.item) return;
    player->attacking = false;
    stack_object = 1;
    object_type = OBJECT_ITEM;
    target.set_item(lying.item);
    play_click_sound(CLICK_ITEM);
    player_trading = false;
  } else {
    if (target.position == &cell) return;
    target.set_position(&cell);
    play_click_sound(CLICK_CELL);
    object_type = OBJECT_CELL;
    player->attacking = false;
    end_selection();
  }
}

// A click on the item list: column_first is the index formula's offset from
// `range` (-20 for the first column, -11 for the second), each column 9 rows.
void list_click(int column_first) {
  // The rows above the first list row (y 400 to 404) select nothing.
  if (MBY[0] < LIST_TOP) return;
  int index = static_cast<int>((MBY[0] - LIST_TOP) * 0.125 + range + column_first);
  int last = range + column_first + 8;
  if (index > last) index = last;
  selected_object = index;
  if (!player->inventory[index]) {
    selected_object = -1;
    return;
  }
  play_click_sound(CLICK_LIST);
}

void status_bar_click() {
  if (MBX[0] >= MODE_LABELS_LEFT && MBX[0] <= MODE_LABELS_RIGHT) {
    for (const ModeRow& row : mode_rows) {
      if (MBY[0] < row.top || MBY[0] > row.bottom) continue;
      display_mode = row.mode;
      if (row.range) {
        range = row.range;
        object_view = -1;
        selected_object = -1;
      }
      return;
    }
    return;
  }
  if (object_view != -1) return;
  if (MBX[0] >= LIST_LEFT && MBX[0] <= LIST_RIGHT) list_click(-20);
  else if (MBX[0] >= LIST_SECOND_LEFT) list_click(-11);
}

void left_press() {
  if (mouse_down) return;
  bool is_double_click = mouse_dbt <= DOUBLE_CLICK_FRAMES &&
                         std::abs(mouse_old_x - MBX[0]) + std::abs(mouse_old_y - MBY[0]) <=
                             DOUBLE_CLICK_PIXELS;
  if (is_double_click) {
    // At y 400 the flag is the play field's, although the press is handled
    // as a status-bar click.
    if (MBY[0] <= STATUS_Y) double_click[0] = true;
    else double_click[1] = true;
  }
  mouse_down = true;
  mouse_dbt = is_double_click ? NO_DOUBLE_CLICK : 0;  // a third press starts afresh
  mouse_old_x = MBX[0];
  mouse_old_y = MBY[0];
  if (MBY[0] <= STATUS_Y - 1) play_field_click(is_double_click);
  else status_bar_click();
}

void right_press() {
  if (mouse_down) return;
  mouse_down = true;
  if (MBY[0] > STATUS_Y) {
    object_view = -1;
    selected_object = -1;
  } else {
    player_trading = false;
    stack_object = 1;
    player->target.set_nothing();
  }
  mouse_dbt = NO_DOUBLE_CLICK;
}

}  // namespace

void place_mouse() {
  // The library moves mouse_x and mouse_y from its own thread: they are read
  // once, and the cursor, its saved box and every click of the pass use this
  // one snapshot.
  MBX[0] = mouse_x;
  MBY[0] = mouse_y;
  int buttons = mouse_b;
  draw_cursor();
  double_click[0] = false;
  double_click[1] = false;
  if (buttons & 1) {
    left_press();
  } else if (buttons & 2) {
    right_press();
  } else {
    mouse_down = false;
    if (mouse_dbt < NO_DOUBLE_CLICK) mouse_dbt += 1;
  }
}

void buffer_to_screen() {
  ZONE* zone = player->zone;
  if (zone->redraw > 0) present_full_frame(zone);
  else present_incremental_frame();
}

void print_slow_motion_state(BITMAP* target, int x) {
  if (slow_motion) textprintf_ex(target, smallfont, x, SLOW_MOTION_LABEL_Y, C_Green, 0, "ON ");
  else textprintf_ex(target, smallfont, x, SLOW_MOTION_LABEL_Y, C_Red, 0, "OFF");
}
