#include "shell/playfield.h"

#include <allegro.h>
#include <algorithm>
#include <cstdlib>

#include "model/actor.h"
#include "model/combat.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/movement.h"
#include "shell/present.h"
#include "model/perception.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/help.h"
#include "media/dirty_rect.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "statusbar/status.h"

DrawnGlyph past[zone_width][zone_height] = {};
int past_indicator[zone_width][zone_height];
int eyesight_check = 0;
int ind_cnt = 0;
int targetting_what = target_none;
THING set_target_to;
int q_target_x = 40;
int q_target_y = 25;
bool good_etu = false;
bool bad_etu = false;

namespace {

const int WHITE = 0xffff;
const int model_wall = 133;       // what a cell out of sight shows, in black

const int day_length = 350;       // seconds of day: night_timer 350 down to 1
const int night_end = -250;       // night runs from 0 down to -250
const int level_gain_chance = 120;
const int forget_target_chance = 2000;

// Where the effect indicator stands: screen and drawing region.

// At start no outline is drawn anywhere (-1 in every cell).
struct NoIndicators {
  NoIndicators() {
    for (auto& column : past_indicator)
      for (int& cell : column) cell = -1;
  }
} no_indicators;

// The square window around the viewer, a quick pre-test of the sight diamond
// (end values exclusive); the whole grid while a full redraw is owed.
int start_draw_x = 0, end_draw_x = 0, start_draw_y = 0, end_draw_y = 0;
// What the cell being drawn shows, and its outline colours ([0] dark, [1]
// bright, -1 none).
int spot_model = 0, spot_color = 0;
int ind_clr[2] = {-1, -1};

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

bool is_player(const ACTOR* actor) { return actor == player; }

bool has_hazard(const POSITION& cell) {
  return cell.damage != 0 || cell.fire_damage != 0 || cell.cold_damage != 0 ||
         cell.poison_damage != 0 || cell.electrical_damage != 0;
}

// What one scan carries from cell to cell.
struct Scan {
  ZONE* zone;
  BITMAP* bitmap;
  unsigned int frame;
  bool frozen;       // slow motion on an odd frame: clocks and timers stand still
  bool calm = true;  // no actor but the player was found attacking
  int best_distance = 100;
};

// ---- Drawing --------------------------------------------------------------

// A shown candidate for the keyboard targeting request: the nearest one that
// is not already the player's target wins; ties keep the first in scan order.
void consider_target(Scan& scan, int kind, ACTOR* actor, ITEM* item, int c, int r) {
  if (targetting_what != kind || !player) return;
  int distance = manhattan(c, r, player->x, player->y);
  if (distance >= scan.best_distance) return;
  if (actor && player->target.actor == actor) return;
  if (item && player->target.item == item) return;
  if (actor) set_target_to.set_actor(actor);
  else set_target_to.set_item(item);
  player->attacking = false;
  scan.best_distance = distance;
}

// The outline colours of a shown actor and its part in keyboard targeting.
void mark_actor(Scan& scan, ACTOR* actor, int c, int r) {
  if (is_player(actor)) {
    ind_clr[0] = C_Dark_Blue;
    ind_clr[1] = C_Blue;
    return;
  }
  if (actor->home_zone_x == -1) {
    if (actor->attacking) {
      ind_clr[0] = C_Dark_Red;
      ind_clr[1] = C_Red;
      set_fight_music(true);
      consider_target(scan, target_enemy, actor, nullptr, c, r);
    } else {
      consider_target(scan, target_non_enemy, actor, nullptr, c, r);
    }
    return;
  }
  ind_clr[0] = C_Dark_Green;
  ind_clr[1] = C_Green;
  consider_target(scan, target_group_member, actor, nullptr, c, r);
}

// Chooses what cell (c, r), in sight, shows: a shown actor, else a shown item,
// else the cell itself; marks what it did not show as unseen.
void choose_in_sight(Scan& scan, POSITION& cell, int c, int r) {
  spot_model = cell.model;
  spot_color = cell.color;
  THING& stander = cell.things[slot_actor];
  THING& lying = cell.things[first_ground_slot];
  if (stander.actor) {
    bool shown = (los(scan.zone, c, r, player->x, player->y, false) &&
                  visibility_check(player, &stander) != 0) ||
                 is_player(stander.actor);
    stander.unseen = !shown;
    if (!shown) return;
    spot_model = stander.f_model();
    spot_color = stander.f_visibility() != 0 ? cell.color : stander.f_color();
    mark_actor(scan, stander.actor, c, r);
  } else if (lying.item) {
    bool shown = los(scan.zone, c, r, player->x, player->y, false);
    lying.unseen = !shown;
    if (!shown) return;
    spot_model = lying.f_model();
    spot_color = lying.f_color();
    consider_target(scan, target_item, nullptr, lying.item, c, r);
  }
}

// An outline around the cell, over its glyph, drawn every frame.
void draw_indicator(BITMAP* bitmap, int c, int r, int colour) {
  int x = CELL_PX * c, y = CELL_PX * r;
  check_bounds(MIRROR_X + x, y, MIRROR_X + x + CELL_PX, y + CELL_PX, 1);
  rect(bitmap, DRAW_X + x, y, DRAW_X + x + CELL_PX - 1, y + CELL_PX - 1, colour);
}

// ---- The actor tick -------------------------------------------------------

void advance_day() {
  night_timer -= 1;
  if (night_timer < night_end) {
    night_timer = day_length;
    add_message("NIGHT VISION DEACTIVATED", WHITE);
  } else if (night_timer == 0) {
    add_message("NIGHT VISION ACTIVATED", WHITE);
  }
  control_brightness();
}

void maybe_gain_level(ZONE* zone, ACTOR* actor) {
  if (zone->level > actor->level && rand() % level_gain_chance == 0) {
    actor->level += 1;
    add_message("YOUR LEVEL ADVANCES", C_Green);
    play_succeed_sound();
  }
}

// An NPC with a target uses its ETUs: in a fight evil effects on the target
// and normal ones on itself, in peace normal ones on the target. Mixed
// effects are never used by NPCs.
void npc_uses_etu(ACTOR* actor, int slot) {
  ITEM* etu = actor->inventory[slot];
  if (!etu || etu->is_etu != 1 || !etu->effect) return;
  int type = etu->effect->type;
  if (actor->attacking) {
    if (type == type_evil) actor->use_etu(slot, nullptr);
    else if (type == type_normal) actor->use_etu(slot, actor);
  } else if (type == type_normal) {
    actor->use_etu(slot, nullptr);
  }
}

// Delays and charges run down once a second; an item whose charges run out
// (an applied effect, the poison) leaves its slot.
void age_item(ACTOR* actor, int slot) {
  ITEM* item = actor->inventory[slot];
  if (item->delay_left > 0) item->delay_left -= 1;
  if (item->charge_rate == 0) return;
  float charges = item->charges + item->charge_rate;
  if (charges > item->max_charges) {
    item->charges = item->max_charges;
    return;
  }
  item->charges = charges;
  if (charges > 0) return;
  delete item;
  actor->inventory[slot] = nullptr;
  if (is_player(actor) && slot == selected_object) {
    selected_object = -1;
    object_view = -1;
  }
}

void once_per_second(Scan& scan, ACTOR* actor, POSITION& cell) {
  if (is_player(actor)) {
    advance_day();
    maybe_gain_level(scan.zone, actor);
  }
  bool good = false, bad = false;
  for (int m = 0; m < inventory_slots; m++) {
    if (!is_player(actor) && actor->target.actor) npc_uses_etu(actor, m);
    ITEM* item = actor->inventory[m];
    if (!item) continue;
    if (is_player(actor) && m >= inv_effects && m < inv_effects + inv_effects_count) {
      if (item->type == type_normal || item->type == type_mixed) good = true;
      if (item->type == type_evil || item->type == type_mixed) bad = true;
    }
    age_item(actor, m);
  }
  if (is_player(actor) && (good != good_etu || bad != bad_etu)) {
    good_etu = good;
    bad_etu = bad;
    print_effect_indicator(screen, EFFECT_LABEL_X, EFFECT_LABEL_Y, good, bad);
    print_effect_indicator(scan.bitmap, DRAW_X + EFFECT_LABEL_X, EFFECT_LABEL_Y, good, bad);
  }
  float recovery = eff_unfloored(actor, stat_hp_recovery);
  if (cell.function < 0 && !actor->attacking) recovery -= cell.function;  // a heal pod
  actor->hp += recovery;
  if (has_hazard(cell))
    hurt(actor, cell.damage, cell.cold_damage, cell.electrical_damage, cell.fire_damage,
         cell.poison_damage, nullptr, C_Red, true);
}

void engage_player(Scan& scan, ACTOR* actor) {
  add_message("YOU ARE BEING ENGAGED", C_Red);
  actor->target.set_actor(player);
  actor->attacking = true;
  actor->goal_x = player->x;
  actor->goal_y = player->y;
  if (set_fight_music(true)) scan.calm = false;
}

void ordinary_npc(Scan& scan, ACTOR* actor) {
  if (actor->target.f_exists()) {
    if (!actor->attacking && rand() % forget_target_chance == 0) actor->target.set_nothing();
    else actor->chase_target(-1, -1, 1, false);
    return;
  }
  // Asked every frame; the beat only gates the answer.
  bool noticed = actor->check_faction();
  unsigned int beat = static_cast<unsigned int>(RRATE) * (slow_motion ? 2 : 1);
  if (noticed && beat != 0 && scan.frame % beat == 0) engage_player(scan, actor);
  else actor->roam(false);
}

// Where a following member heads: beside the player along the zone edge he
// stands on, so that it is carried across with him; else his own cell.
void follow_point(ZONE* zone, ACTOR* actor, int& tx, int& ty) {
  tx = player->x;
  ty = player->y;
  bool west_east = (player->x == 0 || player->x == zone_width - 1) && player->y >= 1 &&
                   player->y <= zone_height - 2;
  bool north_south = (player->y == 0 || player->y == zone_height - 1) && player->x >= 1 &&
                     player->x <= zone_width - 2;
  if (!west_east && !north_south) return;
  for (int step : offset) {
    int cx = player->x, cy = player->y;
    if (west_east) cy += step;
    else cx += step;
    if (cx < 0 || cx >= zone_width || cy < 0 || cy >= zone_height) continue;
    const POSITION& cell = zone->pos[cx][cy];
    if (cell.land < 0) continue;
    ACTOR* there = cell.things[slot_actor].actor;
    if (there && there != actor) continue;
    tx = cx;
    ty = cy;
    return;
  }
}

void group_member(Scan& scan, ACTOR* actor) {
  if (actor->attitude != attitude_group_follow(Playing_Slot)) return;  // standing ground
  if (player->attacking && player->target.actor) {
    const ZONE* here = player->zone ? player->zone : scan.zone;
    if (here->zone_x == actor->home_zone_x && here->zone_y == actor->home_zone_y &&
        here->zone_z == actor->home_zone_z) {
      actor->attitude = attitude_furious;
      actor->target.set_nothing();
      actor->home_zone_x = actor->home_zone_y = actor->home_zone_z = -1;
      actor->attacking = false;
      add_message("GROUP MEMBER FURIOUS", C_Red);
      return;
    }
    ACTOR* foe = player->target.actor;
    actor->target.set_actor(foe);
    actor->attacking = true;
    actor->chase_target(foe->x, foe->y, 1, true);
    return;
  }
  actor->attacking = false;
  int tx, ty;
  follow_point(scan.zone, actor, tx, ty);
  actor->chase_target(tx, ty, 0, true);
}

// The player has a quest when its id is set; without one both ids are -1 and
// every NPC would match.
bool carries_quest(const ACTOR* actor) {
  int id = player->quest.id;
  if (id == quest_id_none) return false;
  if (actor->quest_id == id) return true;
  const ITEM* held = actor->inventory[inv_quest_item];
  return held && held->quest_id == id;
}

void tick_actor(Scan& scan, ACTOR* actor, int c, int r) {
  POSITION& cell = scan.zone->pos[c][r];
  if (!scan.frozen) {
    actor->age_ticks += 1;
    if (actor->visibility == 0 || rand() % 2 == 0) {
      actor->walk_timer += 1;
      actor->attack_timer += 1;
    }
    if (RRATE > 0 && actor->age_ticks % RRATE == 0) once_per_second(scan, actor, cell);
  }

  actor->hp = std::min(actor->hp, max_health(actor));
  if (actor->hp <= 0) {
    if (actor->goal_x != goal_dead) actor->kill();
    return;
  }
  if (actor->attacking) {
    if (!is_player(actor)) scan.calm = false;
    if (!actor->target.actor) {
      actor->attacking = false;
    } else if (actor->target.actor->hp > 0) {
      actor->attack_target();
    } else {
      actor->attacking = false;
      actor->target.set_nothing();
    }
  }
  if (actor->target.actor && actor->target.actor->hp <= 0) {
    actor->target.set_nothing();
    actor->attacking = false;
  }
  if (is_player(actor)) return;

  if (carries_quest(actor)) {
    q_target_x = c;
    q_target_y = r;
  }
  if (actor->home_zone_x == -1) ordinary_npc(scan, actor);
  else group_member(scan, actor);
}

}  // namespace

// ---- The shared helpers ---------------------------------------------------

void draw_glyph(BITMAP* bitmap, int column, int row, int colour, int glyph) {
  int x = DRAW_X + CELL_PX * column, y = CELL_PX * row;
  check_bounds(x, y, x + CELL_PX, y + CELL_PX, 0);
  // One 8-bit character on black: the glyph covers its whole cell.
  char text[2] = {static_cast<char>(glyph), 0};
  textout_ex(bitmap, font2871, text, x, y, colour, 0);
  past[column][row] = DrawnGlyph{colour, glyph};
}

void print_effect_indicator(BITMAP* bitmap, int x, int y, bool good, bool bad) {
  // The trailing blanks erase the longer words.
  if (good && bad) textout_ex(bitmap, smallfont, "MIX ", x, y, C_Yellow, 0);
  else if (bad) textout_ex(bitmap, smallfont, "BAD  ", x, y, C_Red, 0);
  else if (good) textout_ex(bitmap, smallfont, "GOOD", x, y, C_Green, 0);
  else textout_ex(bitmap, smallfont, "NONE", x, y, C_Grey, 0);
}

// ---- One frame ------------------------------------------------------------

void ZONE::draw_zone(BITMAP* bitmap, ACTOR* viewer, unsigned int frame) {
  // The pass read the counter once: every parity and beat test of the scan
  // uses that value, even if the counter moves on during the scan.
  Scan scan{this, bitmap, frame, false};
  scan.frozen = slow_motion && scan.frame % 2 == 1;

  int sight = viewer->eff_eyesight();
  if (sight != eyesight_check) {
    redraw = 2;
    eyesight_check = sight;
  }
  bool whole_grid = redraw != 0;
  start_draw_x = whole_grid ? 0 : std::max(0, viewer->x - sight);
  end_draw_x = whole_grid ? zone_width : std::min(zone_width, viewer->x + sight + 1);
  start_draw_y = whole_grid ? 0 : std::max(0, viewer->y - sight);
  end_draw_y = whole_grid ? zone_height : std::min(zone_height, viewer->y + sight + 1);
  if (scan.frame % 30 == 0) ind_cnt ^= 1;

  for (int c = 0; c < zone_width; c++) {
    for (int r = 0; r < zone_height; r++) {
      POSITION& cell = pos[c][r];
      ind_clr[0] = ind_clr[1] = -1;
      spot_model = model_wall;
      spot_color = 0;
      bool in_sight = c >= start_draw_x && c < end_draw_x && r >= start_draw_y &&
                      r < end_draw_y && manhattan(c, r, viewer->x, viewer->y) < sight;
      if (in_sight) {
        choose_in_sight(scan, cell, c, r);
        // Read as the scan reaches the cell: the night that the player's beat
        // begins colours the cells scanned after his.
        if (night_timer <= 0) spot_color = C_Night;
      }
      const DrawnGlyph& before = past[c][r];
      if (spot_model != before.glyph || spot_color != before.color || redraw != 0 ||
          ind_clr[0] != past_indicator[c][r])
        draw_glyph(bitmap, c, r, spot_color, spot_model);
      past_indicator[c][r] = ind_clr[0];

      ACTOR* actor = cell.things[slot_actor].actor;
      if (!actor) continue;
      if (ind_clr[ind_cnt] != -1) draw_indicator(bitmap, c, r, ind_clr[ind_cnt]);
      tick_actor(scan, actor, c, r);
    }
  }

  if (scan.calm) set_fight_music(false);
}
