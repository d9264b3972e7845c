/*
 * Decides whether an actor notices something. A look passes three gates in turn: Manhattan range
 * against eyesight, a clear line over the cells, and a roll against hiding. The faction check puts
 * a roll of its own in front, which settles how often an actor looks at the player at all. Step
 * vector, hiding amount, divisor and actor handle stay in shared globals that later calls
 * overwrite.
 */
#include "model/perception.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/actor.h"
#include "model/level_curve.h"
#include "model/zone.h"
#include "model/world.h"

float los_x = 0.0f;
float los_y = 0.0f;
float vis_amount = 0.0f;
int chance_to_target = 0;
THING temp_thing;

namespace {

const double half_turn = 3.1415926536;
const double degrees_per_radian = 57.2957795786;
const double radians_per_degree = 0.0174520069808;  // 1 / 57.3, a little off pi / 180

// Sight drops to this radius and no lower.
const float narrowest_eyesight = 2.0f;

// Divisors of the faction roll: the base by whether and whom the player is
// fighting; above the ceiling nobody notices.
const int divisor_fighting_me = 40;
const int divisor_fighting_other = 40;
const int divisor_calm = 100;
const int divisor_ceiling = 99;

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

bool has_hazard(const POSITION& p) {
  return p.damage != 0.0f || p.fire_damage != 0.0f || p.cold_damage != 0.0f || p.poison_damage != 0.0f ||
         p.electrical_damage != 0.0f;
}


// The cell an actor stands on, or null when it is not placed in a zone.

}  // namespace

float PointAtValue(int x1, int y1, int x2, int y2) {
  // For a target one cell east, atan2(-1, 0) is -90 degrees; less 180 and plus 360 gives 90.
  return static_cast<float>((atan2(static_cast<double>(x1 - x2), static_cast<double>(y1 - y2)) - half_turn) *
                                degrees_per_radian +
                            360.0);
}

float MoveToValue(float angle, bool flag) {
  double t = (270.0 - angle) * radians_per_degree;
  return static_cast<float>(flag ? sin(t) : cos(t));
}

bool is_edge(int x, int y) { return x == 0 || x == zone_width - 1 || y == 0 || y == zone_height - 1; }

bool los(ZONE* zone, float x1, float y1, float x2, float y2, bool strict) {
  // Starts at the cell's centre, so truncating the point to int gives the cell it is in.
  float x = x1 + 0.5f;
  float y = y1 + 0.5f;
  const int sx = static_cast<int>(x);
  const int sy = static_cast<int>(y);
  const int tx = static_cast<int>(x2 + 0.5f);
  const int ty = static_cast<int>(y2 + 0.5f);

  const float a = PointAtValue(sx, sy, tx, ty);
  const float dx = MoveToValue(a, false);
  const float dy = MoveToValue(a, true);
  los_x = dx;
  los_y = dy;
  if (sx == tx && sy == ty) return true;

  // Each step moves the point by a unit vector, so it reaches the target or
  // leaves the grid within about 95 steps (the grid's diagonal).
  for (;;) {
    x = x - dx;
    y = y - dy;
    // Tested on the floats before pos is indexed: -0.5 would truncate to column 0 and look valid.
    if (x >= zone_width || x < 0.0f || y >= zone_height || y < 0.0f) return true;
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    const POSITION& cell = zone->pos[cx][cy];
    if (cell.land < 0) return false;
    if (strict && has_hazard(cell)) return false;
    if (cx == tx && cy == ty) return true;
  }
}

int visibility_check(ACTOR* viewer, THING* thing) {
  float v = static_cast<float>(thing->f_visibility());
  // A swimmer hides by its swimming.
  if (!thing->item && thing->actor) {
    const POSITION* cell = cell_of(thing->actor);
    if (cell && cell->liquid) v = v * eff_value(thing->actor, stat_swimming);
  }
  vis_amount = v;
  if (v < 1.0f) return sight_not_hiding;

  const int d = manhattan(viewer->x, viewer->y, thing->f_pos_x(), thing->f_pos_y());
  if (d <= 1) return sight_adjacent;

  // Distance and hiding raise the divisor, the viewer's level lowers it: v 40 at distance 2
  // against level 1 gives about 36.9 + 40 - 28.9, so n is 48 and one look in 48 succeeds.
  float odds = lv_add(d, v * 0.5f, 1, -0.5f) + v - lv_add(viewer->level, 20.0f, 1, -0.5f);
  // A float too large for int must be capped before the cast, whose result would be undefined.
  int n = odds >= 2147483648.0f ? 2147483647 : static_cast<int>(odds);
  if (n <= 0) n = 1;
  return rand() % n == 0 ? sight_spotted : sight_none;
}

int ACTOR::eff_eyesight() {
  const POSITION* cell = cell_of(this);
  const float sight_factor = cell ? cell->sight_factor : 1.0f;
  float e = eyesight * BRIGHTNESS * sight_factor;
  if (BRIGHTNESS < 1.0f) e += eff_value(this, stat_night_vision);
  e += active_bonus(this, &ITEM::eyesight);
  if (e < narrowest_eyesight) e = narrowest_eyesight;
  return static_cast<int>(e);
}

int ACTOR::see_thing(THING* thing) {
  const int tx = thing->f_pos_x();
  const int ty = thing->f_pos_y();
  // The distance must be below eyesight: at the floor of 2 only the own cell and its four direct
  // neighbours are in range.
  if (manhattan(x, y, tx, ty) >= eff_eyesight()) return sight_none;
  if (!zone || !los(zone, static_cast<float>(x), static_cast<float>(y), static_cast<float>(tx),
                    static_cast<float>(ty), false))
    return sight_none;
  return visibility_check(this, thing);
}

int ACTOR::see_actor(ACTOR* other) {
  temp_thing.set_actor(other);
  return see_thing(&temp_thing);
}

bool ACTOR::check_faction() {
  if (!player) return false;
  int n;
  if (player->attacking && player->target.actor == this)
    n = divisor_fighting_me;
  else if (player->attacking)
    n = attitude + divisor_fighting_other;
  else
    n = attitude + divisor_calm;
  chance_to_target = n;
  // Towards a calm player an attitude of -60 gives one chance in 40, while 0 gives 100 and never
  // notices. At 1 or less no faction draw is made, which also keeps 0 out of the modulo.
  if (n <= 1) return see_actor(player) != sight_none;
  if (n > divisor_ceiling) return false;
  // Rolling first spares the line walk, and a possible hiding draw, when the roll is lost.
  if (rand() % n != 0) return false;
  return see_actor(player) != sight_none;
}
