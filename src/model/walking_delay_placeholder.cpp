// The walking delay, which the statistics page shows, ahead of the rest of
// the movement rules; it moves to movement.cpp with them.
#include <algorithm>

#include "model/actor.h"
#include "model/position.h"
#include "model/zone.h"

float ACTOR::eff_speed_walking() {
  const float s = swimming + active_bonus(this, &ITEM::swimming);
  const POSITION* cell = cell_of(this);
  float e = walking_delay;
  if (cell) {
    e = cell->walk_cost * walking_delay;
    if (cell->liquid) e += 60.0f - std::max(0.0f, s);
    else e -= active_bonus(this, &ITEM::movement);  // movement bonuses do not work in liquids
  }
  return std::max(10.0f, e);
}
