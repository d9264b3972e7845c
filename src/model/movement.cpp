#include "model/movement.h"

#include <algorithm>
#include <cstdlib>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/ground_and_doors.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/perception.h"
#include "model/positional_sound.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"

ACTOR* carry_mob[80] = {};
int walk_t_x = 0, walk_t_y = 0;
float walk_t0 = 0.0f;

namespace {

const int model_laser_trap = 64;  // ordinary NPCs walk into these, group members never
const int last_zone = 99999;      // zone coordinates run 2 .. 99999 and wrap
const int first_zone = 2;
const int goal_wander = 3;        // a new goal lies up to 3 cells off on each axis
const int sighting_chance = 40;
const int forget_direction_chance = 3;
const int give_up_detour_chance = 6;
const int roam_turn_chance = 200;

bool in_grid(int x, int y) { return x >= 0 && x < zone_width && y >= 0 && y < zone_height; }

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

bool harmful(const POSITION& cell) {
  return cell.damage > 0 || cell.fire_damage > 0 || cell.cold_damage > 0 ||
         cell.poison_damage > 0 || cell.electrical_damage > 0;
}

bool ordinary_npc(const ACTOR* a) { return a->home_zone_x == -1; }

// A laser trap stops everyone but ordinary NPCs.
bool trap_stops(const ACTOR* a, const POSITION& cell) {
  return cell.model == model_laser_trap && !ordinary_npc(a);
}

void clamp_goal(ACTOR* a) {
  a->goal_x = std::max(0, std::min(zone_width - 1, a->goal_x));
  a->goal_y = std::max(0, std::min(zone_height - 1, a->goal_y));
}

// A goal up to three cells off on each axis, x drawn first.
void wander_goal(ACTOR* a) {
  int gx = a->x + rand() % 7 - goal_wander;
  int gy = a->y + rand() % 7 - goal_wander;
  a->goal_x = gx;
  a->goal_y = gy;
  clamp_goal(a);
}

// The player trades only while he stands still.
void end_trading(ACTOR* a) {
  if (a != player || !player_trading) return;
  player_trading = false;
  a->target.set_nothing();
}

// The first turn after a free run heads for the aim (+1 when it lies that
// way), else -1; repeated blocks turn at random, which walks along walls.
int turn_direction(int blocked_count, bool aim_is_ahead) {
  if (blocked_count >= 2) return rand() % 2 == 1 ? -1 : 1;
  return blocked_count == 1 && aim_is_ahead ? 1 : -1;
}

// A sighting may teach a hiding target: sneaking while it moves, hiding
// while it stands.
void hidden_target_learns(ACTOR* t, int sight) {
  if (t->visibility < 1) return;
  bool moving = t->dir_x != 0 || t->dir_y != 0;
  float& skill = moving ? t->sneaking : t->hiding;
  int n = skill_divisor(skill, eff_value(t, stat_intelligence));
  if (rand() % n == 0 && sight == sight_spotted) {
    if (t == player)
      add_message(moving ? "SNEAKING SKILL INCREASED" : "HIDING SKILL INCREASED", C_Green);
    skill += 1.0f;
  }
}

// Every sighting of the player in the zone of a quest with a detection limit
// counts against it, except the quest person's own.
void count_detection(ACTOR* a) {
  QUEST& q = player->quest;
  if (q.kind == quest_none || q.detection_limit < 0 || !a->zone) return;
  if (a->zone->zone_x != q.zone_x || a->zone->zone_y != q.zone_y || a->zone->zone_z != q.zone_z)
    return;
  if (a->quest_id == q.id) return;
  a->detections += 1;
  if (a->detections <= q.detection_limit) return;
  add_message("DETECTED! QUEST FAILED", C_Red);
  play_fail_sound();
  player->failed_quests += 1;
  q.kind = quest_none;
  q.id = -1;
}

// One greedy step along x towards the goal: false when there is no x
// difference or the step was refused.
bool step_along_x(ACTOR* a) {
  int d = a->goal_x < a->x ? -1 : a->goal_x > a->x ? 1 : 0;
  if (d == 0) return false;
  a->dir_x = d;
  a->dir_y = 0;
  return a->walk(d, 0) != -1;
}

bool step_along_y(ACTOR* a) {
  int d = a->goal_y < a->y ? -1 : a->goal_y > a->y ? 1 : 0;
  if (d == 0) return false;
  a->dir_x = 0;
  a->dir_y = d;
  return a->walk(0, d) != -1;
}

// The player walks off the grid: he and the following members on the edge
// he leaves go to the neighbouring zone, onto its opposite edge.
void cross_edge(ACTOR* p, int dx, int dy) {
  ZONE* zone = p->zone;
  zone->pos[p->x][p->y].things[slot_actor].set_nothing();
  autorun_mode = 0;

  const bool along_rows = dx != 0;  // crossing west or east: members are indexed by row
  const int count = along_rows ? zone_height : zone_width;
  const int edge = dx > 0 ? zone_width - 1 : dx < 0 ? 0 : dy > 0 ? zone_height - 1 : 0;
  for (int i = 0; i < count; i++) {
    POSITION& cell = along_rows ? zone->pos[edge][i] : zone->pos[i][edge];
    ACTOR* m = cell.things[slot_actor].actor;
    if (!m || m->attitude != attitude_group_follow(Playing_Slot)) continue;
    carry_mob[i] = m;
    cell.things[slot_actor].set_nothing();
    // What it fought or followed stays behind and is released with the old zone.
    m->target.set_nothing();
    m->attacking = false;
  }

  int zx = wrap_zone_coordinate(zone->zone_x + dx);
  int zy = wrap_zone_coordinate(zone->zone_y + dy);
  zone->request_zone(p, zx, zy, zone->zone_z, false, false);

  ZONE* now = p->zone;
  const int arrival = dx > 0 ? 0 : dx < 0 ? zone_width - 1 : dy > 0 ? 0 : zone_height - 1;
  for (int i = 0; i < count; i++) {
    ACTOR* m = carry_mob[i];
    if (!m) continue;
    carry_mob[i] = nullptr;
    m->zone = now;
    if (along_rows) place_arrival(m, now, arrival, i);
    else place_arrival(m, now, i, arrival);
  }
  if (along_rows) place_arrival(p, p->zone, arrival, p->y);
  else place_arrival(p, p->zone, p->x, arrival);
}

}  // namespace

int wrap_zone_coordinate(int v) {
  if (v > last_zone) return first_zone;
  if (v <= 1) return last_zone;
  return v;
}

float ACTOR::eff_speed_walking() {
  float s = swimming + active_bonus(this, &ITEM::swimming);
  const POSITION* cell = cell_of(this);
  float e = walking_delay;
  if (cell) {
    e = cell->walk_cost * walking_delay;
    if (cell->liquid) e += 60.0f - std::max(0.0f, s);
    else e -= active_bonus(this, &ITEM::movement);
  }
  return std::max(10.0f, e);
}

int ACTOR::walk(int dx, int dy) {
  float d = eff_speed_walking();
  walk_t0 = d;
  walk_t_x = x + dx;
  walk_t_y = y + dy;
  if (walk_timer >= 0.5f * d && zone && in_grid(walk_t_x, walk_t_y)) {
    POSITION& cell = zone->pos[walk_t_x][walk_t_y];
    if (cell.land == land_closed_door) cell.door_action(this, door_open, door_no_key, false);
  }
  if (walk_timer < d) return 0;
  if (!move(dx, dy)) return -1;
  walk_timer = 0;
  return 1;
}

bool ACTOR::move(int dx, int dy) {
  end_trading(this);
  int tx = x + dx, ty = y + dy;
  if (in_grid(tx, ty)) {
    POSITION& cell = zone->pos[tx][ty];
    if (cell.land < 0 || cell.things[slot_actor].f_exists()) return false;
    if (this != player && harmful(cell) && !(ordinary_npc(this) && cell.model == model_laser_trap))
      return false;
    zone->pos[x][y].things[slot_actor].set_nothing();
    cell.things[slot_actor].set_actor(this);
    x = tx;
    y = ty;
    if (!cell.liquid) play_positional(snd_step, tx, ty, BAND_ACTION);
    return true;
  }
  if (this != player) return false;
  cross_edge(this, dx, dy);
  return true;
}

int ACTOR::pathfind(int tx, int ty) {
  int r = walk(dir_x, dir_y);
  if (r == 1) {
    blocked_count = 1;
  } else if (r == -1) {
    if (dir_x != 0) {
      dir_x = 0;
      dir_y = turn_direction(blocked_count, y < ty);
    } else {
      dir_y = 0;
      dir_x = turn_direction(blocked_count, x < tx);
    }
    blocked_count += 1;
  }
  return r;
}

void ACTOR::chase_target(int tx, int ty, int dist, bool remember) {
  if (tx == -1) tx = target.f_pos_x();
  if (ty == -1) ty = target.f_pos_y();
  if (remember) {
    goal_x = tx;
    goal_y = ty;
  }
  if (manhattan(x, y, tx, ty) <= dist) return;

  // Arrived where the target was, or the goal is walled up: follow the way
  // it was seen going, else wander about.
  bool goal_lost = !in_grid(goal_x, goal_y) || zone->pos[goal_x][goal_y].land < 0;
  if ((x == goal_x && y == goal_y) || goal_lost) {
    if (target_dir_x != 0 || target_dir_y != 0) {
      goal_x = x + target_dir_x;
      goal_y = y + target_dir_y;
      if (rand() % forget_direction_chance == 0) target_dir_x = target_dir_y = 0;
    } else {
      wander_goal(this);
    }
    clamp_goal(this);
  }

  if (!remember && rand() % sighting_chance == 0) {
    int v = see_thing(&target);
    if (v != sight_none) {
      goal_x = tx;
      goal_y = ty;
      if (ACTOR* t = target.actor) {
        hidden_target_learns(t, v);
        target_dir_x = t->dir_x;
        target_dir_y = t->dir_y;
        if (t == player) count_detection(this);
      }
    }
  }

  if (blocked_count == 0) {
    bool stepped = rand() % 2 == 0 ? (step_along_x(this) || step_along_y(this))
                                   : (step_along_y(this) || step_along_x(this));
    if (stepped) return;
    // Every way towards the goal refused: a group member in the way of an
    // attacker becomes its foe, and the detour begins at once.
    if (attacking && in_grid(x + dir_x, y + dir_y)) {
      ACTOR* ahead = zone->pos[x + dir_x][y + dir_y].things[slot_actor].actor;
      if (ahead && ahead->home_zone_x != -1) target.set_actor(ahead);
    }
    blocked_count = 1;
  }

  if (pathfind(goal_x, goal_y) != 1) return;
  if (dir_x != 0 && goal_y != y) {
    int side = goal_y < y ? -1 : 1;
    const POSITION& cell = zone->pos[x][y + side];
    if (cell.land >= land_closed_door && !trap_stops(this, cell)) {
      dir_x = 0;
      dir_y = side;
      return;
    }
  } else if (dir_y != 0 && goal_x != x) {
    int side = goal_x < x ? -1 : 1;
    const POSITION& cell = zone->pos[x + side][y];
    if (cell.land >= land_closed_door && !trap_stops(this, cell)) {
      dir_x = side;
      dir_y = 0;
      return;
    }
  }
  if (los(zone, x, y, tx, ty, true)) {
    goal_x = tx;
    goal_y = ty;
    blocked_count = 0;
  } else if (los(zone, x, y, goal_x, goal_y, true)) {
    blocked_count = 0;
  } else if (rand() % give_up_detour_chance == 0) {
    blocked_count = 0;
    wander_goal(this);
  }
}

void ACTOR::roam(bool force) {
  if (force || rand() % roam_turn_chance == 0) {
    static const int way_x[7] = {0, -1, 1, 0, 0, 0, 0};
    static const int way_y[7] = {0, 0, 0, -1, 1, 0, 0};
    int k = rand() % 7;
    dir_x = way_x[k];
    dir_y = way_y[k];
  }
  walk(dir_x, dir_y);  // standing still walks onto the own cell, always refused
}

void ACTOR::teleport(int zone_x, int zone_y, int zone_z, int to_x, int to_y, bool forced) {
  bool here = zone && zone->zone_x == zone_x && zone->zone_y == zone_y && zone->zone_z == zone_z;
  // Only the player ever changes zone; no rule sends anyone else.
  if (this != player && !here) return;
  end_trading(this);
  if (POSITION* cell = cell_of(this))
    if (cell->things[slot_actor].actor == this) cell->things[slot_actor].set_nothing();
  if (to_x >= 0) x = to_x;
  if (to_y >= 0) y = to_y;
  if (!(here && !forced) && this == player) {
    autorun_mode = 0;
    zone->request_zone(this, zone_x, zone_y, zone_z, false, forced);
  }
  zone->redraw = 3;
  place_arrival(this, zone, x, y);
}
